/*
 * Turns a prepared request line into node numbers for two trees, and collapses a tree below a
 * chosen node. read_regrouping drives the reading: parse_request splits the line, then, for an
 * identifier with two different characters, tree2_node finds the partner of each node in an
 * earlier listing. REDPAR works apart from that, on one tree and one node per call, and rewrites
 * the caller's vectors in place. The request file is deleted at the end of a successful read,
 * while a failed lookup leaves it on disk.
 */
#include "stages/c/c1/regroup.h"

#include <algorithm>
#include <array>

namespace c1 {

namespace {

constexpr std::string_view kBadRequest = "### C1: Erreur dans \"C1_choix\"";

}  // namespace

RegroupRequest parse_request(std::string_view line) {
    // Cutting and padding to exactly 80 columns keeps the fixed offsets 9 and 13 below inside the
    // string, even for an empty line.
    std::string text(line.substr(0, std::min<std::size_t>(line.size(), 80)));
    text.resize(80, ' ');
    RegroupRequest r;
    r.listing_id = std::string(io::trim_right(text.substr(9, 3)));
    // Columns 1-13 are blank for the read; twenty zeros follow the line, so
    // missing numbers read as 0.
    std::string numbers = text.substr(13);
    for (int i = 0; i < 20; ++i) numbers += " 0";
    std::array<int, 20> values{};
    if (io::try_read_list_internal(numbers, std::span(values)) != io::Rd::Ok) stop(kBadRequest);
    // The first 0 ends the list, whether typed or appended: "12 7" reads as 12, 7, 0, ... and
    // gives two nodes, while a blank tail gives none.
    for (int i = 0; i < kMaxRequests && values[i] != 0; ++i) r.nodes1.push_back(values[i]);
    r.nodes2.assign(r.nodes1.size(), 0);
    return r;
}

std::optional<int> tree2_node(const std::vector<std::string>& listing, int node) {
    for (const std::string& line : listing) {
        if (line.find("<->") == std::string::npos) continue;
        int first = 0, second = 0;
        // A line with the arrow whose columns do not read as two numbers is passed over, so it
        // cannot end the search.
        if (io::try_read_internal(line, "(i7,4x,i4)", first, second) != io::Rd::Ok) continue;
        if (first == node) return second;
    }
    return std::nullopt;
}

void REDPAR(std::vector<int>& parent, int m, std::vector<int>& node_of_uc, int node, const Out& out) {
    std::array<bool, kMaxTreeNodes + 1> marked{};
    if (node < 1 || node > kMaxTreeNodes) stop(kBadRequest);
    // Marking the node itself first gives the search its start and keeps its own parent unchanged,
    // since marked nodes are skipped below.
    marked[node] = true;
    if (m < 1 || m > kMaxTreeNodes) stop("### C1: Erreur dans REDPAR");
    // Passes repeat until nothing new is marked, because a child may be numbered below its parent.
    // With node 5, parent[7] = 5 and parent[3] = 7, the first pass marks 7 and the second marks 3,
    // whose parent becomes 5. Each further pass needs a newly marked node, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (int j = 1; j <= m; ++j) {
            const int p = parent[j];
            if (p >= 0 && p <= kMaxTreeNodes && marked[p] && !marked[j]) {
                marked[j] = true;
                parent[j] = node;
                changed = true;
            }
        }
    }
    // Entry 0 is never marked, so a u.c. without a node keeps its 0.
    for (int& n : node_of_uc)
        if (n >= 0 && n <= kMaxTreeNodes && marked[n]) n = node;
    out.scr_free("liste des noeuds regoupés :");
    for (int j = 1; j <= m; ++j)
        if (marked[j]) out.scr_free("Noeud ", j);
    out.scr("(a)", "");
}

std::string impossible_regrouping_message() {
    // One stop message of five lines: "TVR_verif" shows them under the stop
    // heading.
    return io::format("(a)", "### Le regroupement demandé est impossible :") + "\r\n" +
           io::format("(a)", "    Il se peut que le noeud demandé ne soit pas sélectionné") + "\r\n" +
           io::format("(a)", "    dans le fichier C1_CPCDH... ") + "\r\n" +
           io::format("(a)", "    Il se peut aussi que les deux arbres de la classification") + "\r\n" +
           io::format("(a)", "    Double ne soient pas identiques... ");
}

namespace {

// The listing "C1_cpcdh." + identifier, read whole; none when the name could
// lead out of the analysis folder or the file does not exist.
std::optional<std::vector<std::string>> read_listing(const std::string& folder, const std::string& id) {
    if (id.empty() || id.find_first_of("/\\") != std::string::npos || id.find("..") != std::string::npos)
        return std::nullopt;
    const std::string path = folder + std::string(names::kCpcdh) + id;
    if (!io::exists(path)) return std::nullopt;
    io::open(units::kOldList, path, io::Status::Old);
    std::vector<std::string> lines;
    io::Text line(80);
    while (io::try_read(units::kOldList, "(a)", line) != io::Rd::End) lines.push_back(line.str());
    io::close(units::kOldList);
    return lines;
}

}  // namespace

RegroupRequest read_regrouping(const std::string& folder, std::string_view suffix, const Out& out) {
    const std::string path = folder + std::string(names::kChoix) + std::string(suffix);
    if (!io::exists(path)) return {};
    io::open(units::kChoix, path, io::Status::Old);
    io::Text line(80);
    const io::Rd r = io::try_read(units::kChoix, "(a)", line);
    // A bad read stops here, but an end of file goes on.
    if (r == io::Rd::Bad) io::stop_on(units::kChoix, r);
    out.scr("(a)", line.cols(1, 70));
    RegroupRequest request = parse_request(line.str());
    const int count = static_cast<int>(request.nodes1.size());
    out.scr_free("Nombre de regroupements demandés :", count);
    if (count > 0) {
        out.scr_free(std::string(names::kChoix), request.listing_id, request.nodes1);
        if (request.needs_lookup()) {
            const auto listing = read_listing(folder, request.listing_id);
            for (int i = 0; i < count; ++i) {
                const std::optional<int> node =
                    listing ? tree2_node(*listing, request.nodes1[i]) : std::nullopt;
                // A missing listing and a node absent from it end in the same stop. The close here
                // lacks the delete flag used at the end.
                if (!node) {
                    io::close(units::kChoix);
                    stop(impossible_regrouping_message());
                }
                request.nodes2[i] = *node;
                out.scr("(i7,4x,i4)", request.nodes1[i], *node);
            }
        }
    }
    io::close(units::kChoix, true);
    return request;
}

}  // namespace c1
