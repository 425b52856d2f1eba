// The loader of the in-memory corpus from "D1_UCE." + identifier, read
// record by record through the shared reader of that file (a u.c.e. text
// longer than a line goes on over continuation lines).
#pragma once

#include "corpus.h"

#include <functional>
#include <memory>
#include <string>

struct ChargementCorpus {
    // Null when the file cannot be read.
    std::shared_ptr<TCorpusUce> corpus;
    // Why the file is there but cannot be read (a folder, a read error);
    // empty when it is absent or read.
    std::string illisible;
    // Records whose number columns hold no number: left out.
    int enregistrementsIllisibles = 0;
};

// Reads the file (found ignoring case). `progression` gets the share read,
// 0 to 100, each time it changes.
ChargementCorpus ChargerCorpus(const std::string& chemin, const std::function<void(int)>& progression = {});
