#include "archive_document.h"

#include "file_read.h"
#include "files.h"

#include <utility>

namespace archive {

Document::Document(std::string path) : path_(std::move(path)) {}

bool Document::open() {
    document_ = {};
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
    if (!read) return false;
    document_ = std::move(*read);
    readable_ = true;
    return true;
}

rtf::Paragraph& Document::current() {
    if (document_.paragraphs.empty()) document_.paragraphs.emplace_back();
    return document_.paragraphs.back();
}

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
        document_.paragraphs.emplace_back();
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
    return fsx::replace_file(path_, rtf::write(document_));
}

}  // namespace archive
