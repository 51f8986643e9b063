// Owning converters between UTF-8 and wide text, made on the stack for one call into a narrow
// interface. GetString never returns null: a converter without text gives the empty text.
#pragma once

class Utf8ToWide {
public:
    // `length` bytes, or a NUL-terminated text when it is -1.
    explicit Utf8ToWide(const char* utf8, int length = -1);
    ~Utf8ToWide();
    Utf8ToWide(const Utf8ToWide&) = delete;
    Utf8ToWide& operator=(const Utf8ToWide&) = delete;

    const wchar_t* GetString() const;

private:
    wchar_t* m_text;
};

class WideToUtf8 {
public:
    explicit WideToUtf8(const wchar_t* text);
    ~WideToUtf8();
    WideToUtf8(const WideToUtf8&) = delete;
    WideToUtf8& operator=(const WideToUtf8&) = delete;

    const char* GetString() const;

private:
    char* m_text;
};
