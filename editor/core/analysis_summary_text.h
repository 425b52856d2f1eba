// The text of the summary "RAPPORT D'ANALYSE": written section by section
// from what TAnalyse read, into a styled-text sink. A section whose file
// was not read is left out; the classes written are those whose profile
// block was read.
#pragma once

#include "analysis_summary.h"
#include "rich_sink.h"

#include <string>

namespace redigel {

// Clears the sink, writes the whole summary and puts the caret at its start.
void creationrapport(const TAnalyse& analyse, RichSink& sortie);

// The line breaking of a unit's text s (tab, text, two line feeds): a
// break, a line feed and three tabs, in front of the first blank at or
// after the 80th character of each line as it was before the breaks; a
// break that falls in front of the final line feed is dropped.
std::string couperLignes(std::string s);

// Writes a unit's text: each word marked by a "#" in front of it (up to and
// including the blank after it) in blue bold without its "#", the rest in
// black regular. A marked word that no blank follows is ordinary text.
void ecrireMotsMarques(std::string s, RichSink& sortie);

}  // namespace redigel
