// The nesting check of the settings file. A text with no more tags than the limit cannot nest
// deeper, whatever it holds. Otherwise it is walked as XML: the depth grows at every start tag
// that is not closed at once ("<a/>") and shrinks at every end tag. The walk accepts only the
// plain forms a parser reads the same way in every case; anything else gives up, which refuses
// the text.
#include "settings/XmlNesting.h"

#include <cstring>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Name characters: ASCII letters, digits and "_:.-", and every byte of a multi-byte character.
bool IsNameChar(char c)
{
    auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_' ||
        c == ':' || c == '.' || c == '-';
}

bool IsNameStart(char c)
{
    auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '_';
}

class Walker {
public:
    Walker(const char* text, std::size_t size) : m_text(text), m_size(size) {}

    // The deepest nesting, or -1 when the text is not in the plain forms.
    int Deepest()
    {
        int depth = 0;
        int deepest = 0;
        while (m_at < m_size) {
            if (m_text[m_at] != '<') {
                ++m_at;
                continue;
            }
            if (StartsWith("<!--")) {
                if (!SkipPast("-->", 4))
                    return -1;
            } else if (StartsWith("<?xml")) {
                if (!Declaration())
                    return -1;
            } else if (StartsWith("</")) {
                m_at += 2;
                if (depth == 0 || !Name())
                    return -1;
                SkipSpaces();
                if (!Take('>'))
                    return -1;
                --depth;
            } else {
                ++m_at;
                if (!IsNameStart(Peek()) || !Name())
                    return -1;
                bool empty = false;
                if (!Attributes(empty))
                    return -1;
                if (!empty && ++depth > deepest)
                    deepest = depth;
            }
        }
        return deepest;
    }

private:
    char Peek() const { return m_at < m_size ? m_text[m_at] : '\0'; }
    bool StartsWith(const char* prefix) const
    {
        std::size_t length = std::strlen(prefix);
        return m_size - m_at >= length && std::memcmp(m_text + m_at, prefix, length) == 0;
    }
    bool Take(char c)
    {
        if (Peek() != c)
            return false;
        ++m_at;
        return true;
    }
    void SkipSpaces()
    {
        while (m_at < m_size && IsSpace(m_text[m_at]))
            ++m_at;
    }
    bool SkipPast(const char* end, std::size_t from)
    {
        m_at += from;
        std::size_t length = std::strlen(end);
        for (; m_at + length <= m_size; ++m_at) {
            if (std::memcmp(m_text + m_at, end, length) == 0) {
                m_at += length;
                return true;
            }
        }
        return false;
    }
    bool Name()
    {
        std::size_t start = m_at;
        while (m_at < m_size && IsNameChar(m_text[m_at]))
            ++m_at;
        return m_at > start;
    }
    // name = "value" or name = 'value'; a value holds no "<".
    bool Attribute()
    {
        if (!Name())
            return false;
        SkipSpaces();
        if (!Take('='))
            return false;
        SkipSpaces();
        char quote = Peek();
        if (quote != '"' && quote != '\'')
            return false;
        ++m_at;
        while (m_at < m_size && m_text[m_at] != quote) {
            if (m_text[m_at] == '<')
                return false;
            ++m_at;
        }
        return Take(quote);
    }
    // The attributes of a start tag up to its ">" or "/>".
    bool Attributes(bool& empty)
    {
        for (;;) {
            bool spaced = m_at < m_size && IsSpace(m_text[m_at]);
            SkipSpaces();
            if (Take('>'))
                return true;
            if (StartsWith("/>")) {
                m_at += 2;
                empty = true;
                return true;
            }
            if (!spaced || !Attribute())
                return false;
        }
    }
    // <?xml followed by quoted attributes and "?>".
    bool Declaration()
    {
        m_at += 5;
        for (;;) {
            SkipSpaces();
            if (StartsWith("?>")) {
                m_at += 2;
                return true;
            }
            if (!Attribute())
                return false;
        }
    }

    const char* m_text;
    std::size_t m_size;
    std::size_t m_at = 0;
};

} // namespace

bool XmlNestsWithin(const char* text, std::size_t size, int limit)
{
    if (const void* nul = std::memchr(text, '\0', size))
        size = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
    std::size_t tags = 0;
    for (std::size_t i = 0; i < size; ++i)
        tags += text[i] == '<';
    if (tags <= static_cast<std::size_t>(limit))
        return true;
    int deepest = Walker(text, size).Deepest();
    return deepest >= 0 && deepest <= limit;
}
