/*
 * Compares the start of a file's first line with a table of signatures and returns the first
 * match's description, which callers put into their messages.
 */
#include "tools/holidays/FileSignatures.h"

#include <algorithm>

std::optional<std::string> NonTextKind(std::string_view FirstLine)
{
    struct TSignature
    {
        std::string_view Bytes;
        const char* What;
    };
    static constexpr TSignature Signatures[] = {
        {"\x89PNG", "a PNG picture"},
        {"\xFF\xD8\xFF", "a JPEG picture"},
        {"GIF87a", "a GIF picture"},
        {"GIF89a", "a GIF picture"},
        {"BM", "a BMP picture"},
        {"%PDF-", "a PDF document"},
        {"PK\x03\x04", "a ZIP archive or a word-processor document"},
    };
    for (const TSignature& Signature : Signatures) {
        // On a line shorter than the signature substr gives what there is, so an empty line
        // matches nothing.
        if (FirstLine.substr(0, Signature.Bytes.size()) != Signature.Bytes)
            continue;
        // "BM" alone may begin a line of text; a bitmap's header holds bytes that no text has.
        const bool Binary = std::any_of(FirstLine.begin() + static_cast<std::ptrdiff_t>(Signature.Bytes.size()),
                                        FirstLine.end(), [](char C) {
                                            // Where char is signed, UTF-8 bytes from 0x80 up would
                                            // be negative and count as control bytes without this
                                            // cast.
                                            const auto Byte = static_cast<unsigned char>(C);
                                            return Byte < 0x20 && C != '\t';
                                        });
        // "BMW day" goes on to the next signature and ends as nothing; "BM" followed by a zero
        // byte is a picture.
        if (Signature.Bytes != "BM" || Binary)
            return Signature.What;
    }
    return std::nullopt;
}
