#pragma once

// The stored form of a note's blocks: the text of the notes table's `blocks` column. Note::encodedBlocks
// and Note::decodeBlocks are the store's entry points; this header holds the pieces under them.
//
// The value is one line of JSON (RFC 8259, UTF-8), an array with one element per block:
//
//   [{"text":{"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","_1":"Shopping"}},
//    {"text":{"id":"0A1B2C3D-4E5F-4061-8273-849596A7B8C9","_1":{"plain":"Milk","rtf":"\/\/\/\/"}}},
//    {"table":{"id":"11223344-5566-4778-8899-AABBCCDDEEFF","_1":{"header":["Item","Qty"],"rows":[["Milk","2"]]}}}]
//
// (shown on three lines here; stored on one). A text block without styled bytes stores its plain text
// as a bare string, a styled one an object with "plain" and "rtf" (the bytes in standard base64 with
// padding); a table stores its header and rows exactly as held, ragged rows included.
//
// Writing: no white space, non-ASCII characters as themselves, every "/" escaped as "\/", control
// characters as \b \f \n \r \t or \u00XX, upper-case UUIDs. Reading: members are matched by name and
// unknown members ignored; UUIDs in either case; an "rtf" that is not strict base64 (a character
// outside the alphabet, missing or misplaced padding, white space) fails. Any failure anywhere fails
// the whole value: there is no partial reading.

#include "MirvoCore/Notes/Note.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NoteCoding {

/// The stored form of a block list.
std::string encode(const std::vector<NoteBlock>& blocks);
/// The blocks of a stored value, or absent when any part of it does not read. An empty array gives an
/// empty list.
std::optional<std::vector<NoteBlock>> read(std::string_view stored);
/// read(), with the store's fallbacks: an empty array gives one new empty text block, and a value that
/// does not read gives one new text block holding the stored text unchanged. Never empty.
std::vector<NoteBlock> decode(std::string_view stored);

/// RFC 4648 base64, standard alphabet, "=" padding, no line breaks.
std::string base64(std::string_view bytes);
/// Absent unless the text is base64 exactly as base64() writes it (bits after the last byte may be
/// anything).
std::optional<std::string> fromBase64(std::string_view text);

/// A JSON string literal, quotation marks included, escaped as the stored form writes it.
std::string jsonString(std::string_view text);

} // namespace NoteCoding
