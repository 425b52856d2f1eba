// LUCE: joins the segments of "A0_segm0" into calibrated text segments
// (S.T.C.) of about 120 to 255 characters, cut after the strongest
// punctuation available, and writes them numbered from 1, with the starred
// lines, to "A0_STC".

#include "stages/a/a1/tables.h"

#include "platform/cp1252.h"
#include "platform/files.h"
#include "stages/common/recio.h"
#include "stages/common/stage.h"

#include <algorithm>
#include <string>

namespace a1 {

int segment_line_length(std::string_view record) {
    record = record.substr(0, std::min<std::size_t>(record.size(), kRecordWidth));
    // tvr::blank_run_position(record, 7) - 1, looking at every seventh
    // character while it is no blank: every record of "A0_segm0" comes here.
    constexpr std::size_t kRun = 7;
    const char* d = record.data();
    const std::size_t n = record.size();
    std::size_t e = kRun - 1;  // where a run would end
    while (e < n) {
        if (d[e] != ' ') {
            e += kRun;
            continue;
        }
        std::size_t b = e;  // first blank of the blanks that end at e
        while (b > e + 1 - kRun && d[b - 1] == ' ') --b;
        if (b == e + 1 - kRun) return static_cast<int>(b);
        e = b + kRun - 1;
    }
    // The text is taken as followed by blanks: the blanks that end it start
    // the run.
    std::size_t end = n;
    while (end > 0 && d[end - 1] == ' ') --end;
    return static_cast<int>(end);
}

int end_strength(char c) {
    constexpr std::string_view kEnds = "/,:?!;.\xA3$";
    const std::size_t p = kEnds.find(c);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

void SORTUCE(Calibrator& c, bool whole) {
    if (c.count_ > c.live_) tvr::stop("### A1: SORTUCE : Fin de fichier anormale!");
    std::string& text = c.text_;
    text.clear();
    for (int i = 0; i < c.count_; ++i) {
        const std::string& line = c.pending_[i].text;
        if (line.size() > 5) text.append(line, 5);  // its characters 6 to L: a blank and the text
    }
    A1Tables& t = c.t_;
    char mark = ' ';
    if (!text.empty() && (text.back() == '\xA3' || text.back() == '$')) {
        mark = text.back();
        text.pop_back();
    }
    // The line as the second pass reads it: its first six columns hold the
    // number and a blank, which the test below does not look at.
    c.record_.assign(5, ' ');
    c.record_ += text;
    c.record_ += mark;
    if (second_pass_keeps(t, c.record_)) {
        // Named by the line the reading had come to, where the corpus may
        // be cut.
        if (t.calibrated_segments >= kMaxSegmentNumber)
            tvr::stop_for_size("A1", "ligne " + std::to_string(std::max(t.pass.line_number, 1)));
        ++t.calibrated_segments;
        if (c.out_ != kNoOutput) io::write(c.out_, "(i5,a,a)", t.calibrated_segments, text, mark);
    }

    // The lines after the segment stay pending, moved to the front (their
    // texts swapped, not copied).
    const int rest = whole ? 0 : c.live_ - c.count_;
    if (rest > 0) std::rotate(c.pending_.begin(), c.pending_.begin() + c.count_, c.pending_.begin() + c.live_);
    c.live_ = rest;
    c.count_ = c.best_line_ = c.pending_length_ = c.best_strength_ = 0;
    for (int i = 0; i < rest; ++i) {
        const PendingLine& line = c.pending_[i];
        ++c.count_;
        c.pending_length_ += static_cast<int>(line.text.size()) - 5;
        if (line.strength >= c.best_strength_) {
            c.best_strength_ = line.strength;
            c.best_line_ = c.count_;
        }
    }
}

void Calibrator::hold(std::string_view text, int strength) {
    if (live_ == static_cast<int>(pending_.size())) pending_.emplace_back();
    PendingLine& line = pending_[live_++];
    line.text.assign(text);
    line.strength = strength;
}

void Calibrator::line(std::string_view record) {
    record = record.substr(0, std::min<std::size_t>(record.size(), kRecordWidth));
    const int L = segment_line_length(record);
    if (L <= 0) return;  // a blank record holds no segment
    // A line that would bring the segment to 255 characters first closes it
    // after its best line.
    while (live_ > 0 && pending_length_ + L - 4 > kUpperLength) {
        count_ = best_line_ > 0 ? best_line_ : live_;
        SORTUCE(*this, false);
    }
    const std::string_view text = record.substr(0, L);
    if (text[0] == '*') {
        // A starred line ends the segment before it and is written as it is.
        count_ = live_;
        if (count_ > 0) SORTUCE(*this, true);
        if (out_ != kNoOutput) io::write(out_, "(a)", text);
        live_ = 0;
        count_ = best_line_ = best_strength_ = pending_length_ = 0;
        return;
    }
    const int r = end_strength(text.back());
    hold(text, r);
    count_ = live_;
    if (r >= 8) {
        // An end-of-line mark "£" or "$" ends the segment with this line.
        SORTUCE(*this, true);
        return;
    }
    pending_length_ += L - 5;
    if (best_strength_ <= r) {
        best_strength_ = r;
        best_line_ = count_;
    }
    if (pending_length_ >= kMiddleLength && r >= 4) {
        count_ = best_line_;
        SORTUCE(*this, false);
    }
}

void Calibrator::finish() {
    count_ = live_;
    if (count_ > 0) SORTUCE(*this, true);
}

void LUCE(tvr::StageContext& ctx, A1Tables& t) {
    io::write_list(io::Console, "---------------------------");
    io::write_list(io::Console, "*  LUCE : Calcul des UCE  *");
    io::write_list(io::Console, "---------------------------");
    io::write_list(io::Console, "  ");

    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    // The first pass of the stage has calibrated the segments already, into
    // an "A0_STC" still open; an "A0_STC" of an earlier run is left alone.
    const std::shared_ptr<Calibrator> streamed = std::move(t.calibrator);
    if (!streamed && io::exists(folder + std::string(files::kA0Stc))) return;

    const std::string segments = folder + std::string(files::kSegments);
    io::write_list(io::Console, "Fichier traité : ", cp1252::from_utf8(segments));
    io::write_list(io::Console, "* A1 : La longueur d'un segment",
                   " est comprise entre 60 et 255 caractères");
    io::write_list(io::Console, " ");

    io::open(units::kSegments, segments, io::Status::Old);
    if (streamed) {
        streamed->finish();
    } else {
        io::open(units::kStcOut, folder + std::string(files::kA0Stc), io::Status::Replace);
        t.calibrated_segments = 0;
        Calibrator calibrator(t, units::kStcOut);
        std::string record;
        while (io::try_read(units::kSegments, "(a)", record) == io::Rd::Ok) calibrator.line(record);
        calibrator.finish();
    }

    io::write_list(io::Console, " ");
    io::write_list(io::Console, "Nombre de Segments de Texte Calibrés : ", t.calibrated_segments);
    tvr::S_VAL("A13", "Nombre de S.T.C.", t.calibrated_segments);
    io::close(units::kSegments, true);
    io::endfile(units::kStcOut);
    io::close(units::kStcOut);
    io::write_list(io::Console, "Nombre de Segments de Texte Calibrés        :", t.calibrated_segments);
}

}  // namespace a1
