// Keywords from the words of a title, for references that bring none, so that
// a search finds them by what their titles say.
//
// Every word of the title is a keyword except the stop words of its language:
// articles, pronouns, prepositions, conjunctions and auxiliary verbs (the
// lists are in title_keys.cpp, for German and English), and words of one
// character. The language comes from the reference (RIS LA, BibTeX language
// or langid: "de", "ger", "deu", "German", "Deutsch", "en", "eng",
// "English"); when it is not given or neither, the words of both lists are
// left out. Comparing ignores case and the punctuation at a word's edges.
#pragma once

#include <string>
#include <vector>

#include "qxdb/sources/source_document.h"

namespace qxdb {

enum class TitleLanguage { kUnknown, kGerman, kEnglish };

TitleLanguage TitleLanguageByName(const std::string& name);

bool IsStopWord(const std::string& utf8Word, TitleLanguage language);

std::vector<SourceKeyword> TitleKeywords(const std::string& title, const Origin& origin,
                                         TitleLanguage language);

}  // namespace qxdb
