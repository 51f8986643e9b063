// Texts the program keeps only in scrambled form, each with its own square.
#include "lib/polybius_scrambler.h"

namespace scrambled {

// 9 x 9, row by row.
const wchar_t* const kAboutLinkSquare =
    L"k-E@rq5b9=_#)VYpsvP,LQza?lJU!ft2XZcxRyHn6oD;%d(:TWSImFC +wM1iBK3eO0N.7ghGu8/~&A4j";
const wchar_t* const kAboutLinkText = L"0!Yj)5sLkgf(lNbjtBQcNKsWqvmBYW0";

} // namespace scrambled
