// The archives of the viewer: word-processor documents that collect the
// entries (texts, pictures) a user sends from the views, one after another.
// Each archive is a Rich Text Format file under its own name (".doc" names
// are kept, a word processor opens them by their content). A use opens the
// archive (an empty one when it does not exist yet), appends its entry at the
// end and saves it. The entry is inserted before the document's closing
// brace, every byte before it kept: what the user or a word processor put in
// the archive (headers, tables, links, page set-up) stays as it was. The save
// replaces the file only once the new document is written whole, so a
// failure never loses the earlier entries. Qt-free.
#pragma once

#include "rtf.h"

#include <string>
#include <string_view>
#include <vector>

namespace archive {

class Document {
public:
    // `palette`: the colours that the archive's entries use. An entry can only
    // name the colours of the document's own table, so a new archive lists
    // them all in its table.
    explicit Document(std::string path, std::vector<rtf::Colour> palette = {});

    // Loads the archive; an archive that does not exist yet starts empty.
    // False when the file exists but cannot be read or is not an RTF
    // document (it is then left alone: saving is refused).
    bool open();

    // Appends a text at the end: "\n" ends the current paragraph and starts
    // another one, as a word processor's insertion does.
    void append_text(std::string_view utf8, const rtf::CharFormat& format = {});

    // Appends a picture (the bytes of a PNG file and its size in pixels) to
    // the current paragraph.
    void append_picture(std::string png, int width, int height);

    // Writes the archive; false when it cannot be written (the file on disk
    // is then unchanged) or when open() failed.
    bool save();

    const std::string& path() const { return path_; }
    // When open() failed on a file that is there but cannot be read (a
    // folder, no permission), why, in the system's words with a leading
    // blank and brackets (" (c'est un dossier)"); empty otherwise.
    std::string read_fault() const { return read_fault_.empty() ? std::string() : " (" + read_fault_ + ")"; }
    // The paragraphs that open() read.
    const std::vector<rtf::Paragraph>& paragraphs() const { return document_.paragraphs; }

private:
    rtf::Paragraph& current();

    std::string path_;
    std::vector<rtf::Colour> palette_;
    rtf::Document document_;
    std::string bytes_;     // the archive as open() found it; empty for a new one
    rtf::Document added_;   // what is appended; with `bytes_`, its first paragraph goes on with the last one
    bool readable_ = false;
    std::string read_fault_;
};

}  // namespace archive
