// The keys a catalogue gives a reference beside its keywords: the family
// names of its authors and editors and the words of its title.
//
// A name "Family, Given" gives the words before the comma; a name without a
// comma ("Given Family") its last word, or the words before a last word of
// initials ("Smith JA") or a suffix ("King Jr."). Particles of a family name
// are no keys unless they are all of it: von, vom, zu, zum, zur, van, de,
// der, den, del, della, di, da, du, des, dos, la, le, ten, ter ("van der
// Berg, Jan" gives BERG, "Ludwig van Beethoven" BEETHOVEN, "García Márquez,
// Gabriel" GARCIA and MARQUEZ). "et al." and "u. a." give none. Title words
// are those of title_keys.h: without the stop words of the reference's
// language and without words of one character.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qxdb/sources/reference.h"
#include "qxdb/sources/source_document.h"

namespace qxdb {

struct KeySources {
  bool keywords = true;
  bool authors = true;  // and editors
  bool title = true;
};

// "keywords,authors,title" or any part of it; nothing for an unknown name.
std::optional<KeySources> KeySourcesByNames(const std::string& names);

// The words of a name that are keys.
std::vector<std::string> FamilyNameWords(const std::string& name);

// The keys of the fields the sources name beside the keywords (which the
// document has already), one per name and one per title word.
std::vector<SourceKeyword> FieldKeywords(const Reference& r, const KeySources& sources);

}  // namespace qxdb
