// Where a write on a storage card may lead. A card is a host folder the user may not control (a
// USB stick, a shared folder others write), so a symbolic link on it, or a folder of it that is
// one, is followed only while it leads to a place inside that card's own folder: a link to the
// user's own files put there by someone else must not make a save write over them. Paths outside
// the cards are the user's own, and their links lead wherever the user made them lead.
#pragma once

#include <string>

namespace platform {

// Whether a write to `hostPath` stays on the card it names: true for a path on no card, and for
// one whose folders and links all lead inside its card's folder. A name that is not there yet is
// judged by its folder; a link on a card that leads nowhere is refused, as it would make a file
// wherever its text says.
bool StaysOnItsCard(const std::string& hostPath);

// Whether the file open on `fd`, opened by the name `hostPath`, lies on the card that name is on
// (true for a name on no card): what a write opened is checked again, since the card may change
// between the look at a path and its open.
bool OpenedOnItsCard(const std::string& hostPath, int fd);

} // namespace platform
