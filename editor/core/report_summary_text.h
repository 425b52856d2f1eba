// The text of the summary of one run of a report, "RESUME D'ANALYSE":
// written section by section into a styled-text sink, the readers of the
// report called just before the section that needs them, while a progress
// display names the section being built.
#pragma once

#include "report_summary.h"
#include "rich_sink.h"

#include <string>

namespace redigel {

class Progression {
public:
    virtual ~Progression() = default;
    virtual void montrer() = 0;
    virtual void legende(const std::string& utf8) = 0;
    virtual void avancer(int pas) = 0;  // the bar from 0 to 100
    virtual void cacher() = 0;
};

// The summary of the run the object was positioned on (choisirAnalyse).
void AfficherResume(TSynthese& synthese, RichSink& sortie, Progression& progression);

}  // namespace redigel
