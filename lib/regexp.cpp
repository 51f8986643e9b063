// RegExp: a compiled pattern with its capture slots, owned for the object's lifetime.
#include "lib/regexp.h"

#include <cstdlib>
#include <cstring>

RegExp::RegExp(const wchar_t* pattern)
{
    if (regcomp(&m_program, pattern) < 0) {
        m_program = nullptr;
        return;
    }
    m_slotCount = re_nsubexp(m_program);
    m_slots = static_cast<RegExpMatch*>(std::calloc(static_cast<std::size_t>(m_slotCount), sizeof(RegExpMatch)));
    // Without slots the program is given up as well, so the object holds both or neither.
    if (!m_slots) {
        regfree(m_program);
        m_program = nullptr;
        m_slotCount = 0;
    }
}

RegExp::~RegExp()
{
    if (m_program) {
        regfree(m_program);
        m_program = nullptr;
    }
    if (m_slots) {
        std::free(m_slots);
        m_slots = nullptr;
    }
}

int RegExp::Match(const wchar_t* subject)
{
    // After a failed construction each call ends here, so callers need no separate validity check.
    if (!m_program || !m_slots)
        return -1;
    // Clears the captures of the previous subject, so none of them can show through in this
    // result.
    std::memset(m_slots, 0, static_cast<std::size_t>(m_slotCount) * sizeof(RegExpMatch));
    return regexec(m_program, subject, m_slotCount, m_slots);
}
