// The u.c.e. of some classes written back as a corpus: each initial unit's
// starred line once, before its first u.c.e. written, then each u.c.e.'s
// text without the marks "#" of its characteristic forms, ended by "$".
#pragma once

#include "corpus/corpus.h"

#include <string>
#include <string_view>
#include <vector>

namespace rirazuz {

// `liste` is the order of the u.c.e. to walk (the view's own order);
// `classes[k]` says whether class k is wanted (k = 0 for the u.c.e. of no
// class); `d1` is the bytes of "D1_UCE.", which the corpus was loaded from.
// A starred line is "****" and the u.c.i. line from its 5th character; a
// u.c.e. line is the record from its 15th character. Lines end with CR LF.
std::string ExporterUceClasses(const TCorpusUce& corpus, const std::vector<const TUce*>& liste,
                               const std::vector<bool>& classes, std::string_view d1);

}  // namespace rirazuz
