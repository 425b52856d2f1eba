/*
 * Adds text and pictures at the end of an RTF file while keeping the content it already has.
 * open() loads the file into bytes_, the append methods collect the new part in added_, and save()
 * joins the two and replaces the file. save() refuses unless the last open() succeeded. It changes
 * neither bytes_ nor added_, so a second save() does not add the entry twice.
 */
#include "archive_document.h"

#include "file_read.h"
#include "files.h"

#include <utility>

namespace archive {

Document::Document(std::string path, std::vector<rtf::Colour> palette)
    : path_(std::move(path)), palette_(std::move(palette)) {}

bool Document::open() {
    document_ = {};
    bytes_.clear();
    added_ = {};
    readable_ = false;
    read_fault_.clear();
    if (!fsx::exists(path_)) {
        readable_ = true;
        return true;
    }
    const fsx::FileRead file = fsx::read_file(path_);
    if (!file.ok()) {
        read_fault_ = fsx::read_fault_reason(file);
        return false;
    }
    const std::string& bytes = file.bytes;
    // An empty file is an archive created by hand or cut short: start again.
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) {
        readable_ = true;
        return true;
    }
    auto read = rtf::read(bytes);
    // readable_ stays false here, so save() cannot replace content that was not understood.
    // read_fault_ stays empty, unlike after a failed read.
    if (!read) return false;
    document_ = std::move(*read);
    bytes_ = bytes;
    // The entry goes on with the document's last paragraph.
    added_.paragraphs.emplace_back();
    readable_ = true;
    return true;
}

rtf::Paragraph& Document::current() {
    if (added_.paragraphs.empty()) added_.paragraphs.emplace_back();
    return added_.paragraphs.back();
}

// Each line feed starts a new paragraph: "a\nb" puts "a" in the current one and "b" in the next,
// and "a\n" leaves an empty one open for the next call.
void Document::append_text(std::string_view utf8, const rtf::CharFormat& format) {
    while (!utf8.empty()) {
        const auto end = utf8.find('\n');
        const std::string_view piece = utf8.substr(0, end);
        if (!piece.empty()) {
            auto& runs = current().runs;
            if (!runs.empty() && !runs.back().picture && runs.back().format == format) {
                runs.back().text += piece;
            } else {
                runs.push_back(rtf::Run{std::string(piece), format, std::nullopt});
            }
        }
        if (end == std::string_view::npos) break;
        current();  // the paragraph that the line feed ends exists even when empty
        added_.paragraphs.emplace_back();
        utf8.remove_prefix(end + 1);
    }
}

void Document::append_picture(std::string png, int width, int height) {
    rtf::Picture picture;
    picture.kind = rtf::Picture::Kind::Png;
    picture.data = std::move(png);
    picture.width = width;
    picture.height = height;
    current().runs.push_back(rtf::Run{{}, {}, std::move(picture)});
}

bool Document::save() {
    if (!readable_) return false;
    fsx::make_directories(fsx::parent(path_));
    // bytes_ is empty for an absent or blank file, so a whole new document is written.
    if (bytes_.empty()) return fsx::replace_file(path_, rtf::write(added_, palette_));
    const auto inserted = rtf::append(bytes_, added_);
    return inserted && fsx::replace_file(path_, *inserted);
}

}  // namespace archive
