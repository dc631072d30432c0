/*
 * Reads and edits INI-style text: sections in brackets, key=value lines, and comment lines that
 * start with ';' or '#'. LineCursor splits the text into lines and keeps each line's own break;
 * ParseLine sorts each line into a section, a key or other text. IniLookup and IniUpdate both act
 * only on the first section of a given name, and IniUpdate rebuilds the text so that lines it does
 * not touch are copied byte for byte. IniEdit holds one file's text between Open and Commit, and
 * CommitTogether writes many edits through one WriteFilesTogether call.
 */
#include "platform/ini_file.h"

#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text_case.h"

namespace platform {
namespace {

// A view into the caller's text, so a Line is valid only while that text lives.
struct Line {
  std::string_view body;  // without its line break
  std::string_view eol;   // "\n", "\r\n", "\r" or "" for a last line without one
};

// A line ends at "\r\n", "\n" or a lone "\r" (files saved by old editors).
// Taken one at a time, so a lookup stops where it finds its key.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  // Returns each line with its break, then false once pos_ reaches the end. For "a\r\nb" it gives
  // ("a", "\r\n") and then ("b", ""). Text that ends in a break yields no empty last line, and
  // empty text yields no lines.
  bool Next(Line* line) {
    if (pos_ >= text_.size()) return false;
    size_t end = pos_;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
    if (end == text_.size()) {
      *line = {text_.substr(pos_), {}};
      pos_ = text_.size();
      return true;
    }
    size_t next = end + 1;
    // A "\r" followed by "\n" is one break, not two lines.
    if (text_[end] == '\r' && next < text_.size() && text_[next] == '\n') ++next;
    *line = {text_.substr(pos_, end - pos_), text_.substr(end, next - end)};
    pos_ = next;
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Used where the lines must be visited more than once.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  LineCursor cursor(text);
  Line line;
  while (cursor.Next(&line)) lines.push_back(line);
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs count as blank.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Up to the first line break: what one line of the file can hold.
std::string_view OneLine(std::string_view s) {
  // A caller's name or value is cut at its first break, so it cannot add lines to the file.
  size_t end = s.find_first_of("\r\n");
  return end == std::string_view::npos ? s : s.substr(0, end);
}

enum class Kind { Other, Section, Key };

struct Parsed {
  Kind kind = Kind::Other;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed
};

Parsed ParseLine(std::string_view body, bool first_line) {
  // These three leading bytes are dropped from the first line only, so the first name does not
  // start with them.
  if (first_line && body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  std::string_view s = Trim(body);
  Parsed parsed;
  if (s.empty() || s[0] == ';' || s[0] == '#') return parsed;
  if (s[0] == '[') {
    // A section with no ']' takes the rest of the line: "[ Main" gives "Main". Any text after ']'
    // is ignored.
    size_t close = s.find(']');
    parsed.kind = Kind::Section;
    parsed.name =
        Trim(s.substr(1, close == std::string_view::npos ? s.size() - 1 : close - 1));
    return parsed;
  }
  // The first '=' splits the line, so "a = b=c" gives the name "a" and the value "b=c". A line
  // without '=' is Other.
  size_t eq = s.find('=');
  if (eq == std::string_view::npos) return parsed;
  parsed.kind = Kind::Key;
  parsed.name = Trim(s.substr(0, eq));
  parsed.value = Trim(s.substr(eq + 1));
  return parsed;
}

std::string_view Unquote(std::string_view value) {
  // Strips only a matching pair of the same quote: 'x' gives x, but "x' and a lone " stay as they
  // are.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

// Keys that come before any section header never match. Within the section the first matching key
// wins, and names are compared with EqualNoCase. On false, *value is left unchanged.
bool IniLookup(std::string_view text, std::string_view section, std::string_view key,
               std::string* value) {
  section = Trim(section);
  key = Trim(key);
  LineCursor cursor(text);
  Line line;
  bool in_section = false;
  for (bool first = true; cursor.Next(&line); first = false) {
    Parsed parsed = ParseLine(line.body, first);
    if (parsed.kind == Kind::Section) {
      // Only the first section of a name counts, as with the original functions.
      if (in_section) return false;
      in_section = EqualNoCase(parsed.name, section);
    } else if (parsed.kind == Kind::Key && in_section && EqualNoCase(parsed.name, key)) {
      *value = std::string(Unquote(parsed.value));
      return true;
    }
  }
  return false;
}

std::string IniUpdate(std::string_view text, std::string_view section,
                      std::string_view key, std::string_view value) {
  section = Trim(OneLine(section));
  key = Trim(OneLine(key));
  // The value is not trimmed, so any blanks the caller passes are written as given.
  value = OneLine(value);
  std::vector<Line> lines = SplitLines(text);

  // New lines use the file's first break style, or "\n" when no line has a break.
  std::string_view eol = "\n";
  for (const Line& line : lines)
    if (!line.eol.empty()) {
      eol = line.eol;
      break;
    }

  // Find the first section of the name, its last key line and the key.
  size_t section_line = lines.size(), last_line = lines.size(), key_line = lines.size();
  bool in_section = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    Parsed parsed = ParseLine(lines[i].body, i == 0);
    if (parsed.kind == Kind::Section) {
      // The next section header ends the search; later sections of the same name are not looked
      // at.
      if (in_section) break;
      if (EqualNoCase(parsed.name, section)) {
        in_section = true;
        section_line = last_line = i;
      }
      continue;
    }
    if (!in_section) continue;
    if (parsed.kind != Kind::Key) continue;
    last_line = i;  // a new key goes after the section's last key
    if (EqualNoCase(parsed.name, key)) {
      key_line = i;
      break;
    }
  }

  std::string entry;
  std::string out;
  // The 8 covers the brackets, the '=' and the line breaks that may be added.
  out.reserve(text.size() + key.size() + value.size() + section.size() + 8);
  auto append_line = [&](const Line& line) {
    out.append(line.body);
    out.append(line.eol);
  };

  if (key_line < lines.size()) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i != key_line) {
        append_line(lines[i]);
        continue;
      }
      Parsed parsed = ParseLine(lines[i].body, i == 0);
      // Keep the line's own spelling of the key and its indent.
      size_t name_end = static_cast<size_t>(parsed.name.data() - lines[i].body.data()) +
                        parsed.name.size();
      out.append(lines[i].body.substr(0, name_end));
      out.append("=").append(value).append(lines[i].eol);
    }
    return out;
  }

  entry.append(key).append("=").append(value);
  // The new key goes after the section's last key, so any blank or comment lines after that key
  // stay after it.
  if (section_line < lines.size()) {
    for (size_t i = 0; i < lines.size(); ++i) {
      append_line(lines[i]);
      if (i == last_line) {
        // A last line without a break gets one, so the entry does not join onto it.
        if (lines[i].eol.empty()) out.append(eol);
        out.append(entry).append(eol);
      }
    }
    return out;
  }

  // No such section: the text is kept whole and a new section holding the key is appended.
  out.append(text);
  if (!lines.empty() && lines.back().eol.empty()) out.append(eol);
  out.append("[").append(section).append("]").append(eol);
  out.append(entry).append(eol);
  return out;
}

bool IniReadValue(const std::string& path, std::string_view section, std::string_view key,
                  std::string* value) {
  std::string resolved, text;
  // A path that cannot be resolved, or a file that cannot be read, gives false.
  if (!ResolvePath(path, &resolved) || !ReadWholeFile(resolved, &text)) return false;
  return IniLookup(text, section, key, value);
}

bool IniWriteValue(const std::string& path, std::string_view section,
                   std::string_view key, std::string_view value) {
  IniEdit edit;
  if (!edit.Open(path)) return false;
  edit.Update(section, key, value);
  return edit.Commit();
}

bool IniEdit::Open(const std::string& path) {
  // Open resets all state, so one IniEdit can be opened again for another file.
  open_ = changed_ = false;
  text_.clear();
  failure_.clear();
  if (!ResolvePathForWrite(path, &resolved_)) {
    // resolved_ holds the path as given, so CommitTogether can still name it.
    resolved_ = path;
    failure_ = "no folder for " + path;
    SetFailureReason(failure_);
    return false;
  }
  // A file that exists but cannot be read is left alone rather than replaced.
  if (PathExists(resolved_) && !ReadWholeFile(resolved_, &text_)) {
    failure_ = FailureReason();
    return false;
  }
  // A missing file opens with empty text, so Commit creates it.
  open_ = true;
  return true;
}

bool IniEdit::Lookup(std::string_view section, std::string_view key,
                     std::string* value) const {
  // Sees the updates made since Open, because they are already in text_.
  return open_ && IniLookup(text_, section, key, value);
}

void IniEdit::Update(std::string_view section, std::string_view key,
                     std::string_view value) {
  if (!open_) return;
  // Each update rebuilds the whole text, so updates apply in the order they are made.
  text_ = IniUpdate(text_, section, key, value);
  changed_ = true;
}

bool IniEdit::Commit() {
  if (!open_) {
    // The reason Open recorded is set again, so the caller of Commit sees it.
    SetFailureReason(failure_);
    return false;
  }
  if (!changed_) return true;
  if (!WriteWholeFile(resolved_, text_)) return false;
  // Cleared so a second Commit with no new updates writes nothing.
  changed_ = false;
  return true;
}

bool CommitTogether(std::vector<IniEdit>& edits, const std::string& saves_folder,
                    std::vector<std::string>* failures, SaveNotes* notes) {
  // One entry per edit; an empty string means that edit succeeded or had nothing to write.
  failures->assign(edits.size(), "");
  std::vector<FileContent> files;
  // sources[f] is the index of the edit that produced files[f].
  std::vector<size_t> sources;
  bool all = true;
  for (size_t i = 0; i < edits.size(); ++i) {
    IniEdit& edit = edits[i];
    if (!edit.open_) {
      (*failures)[i] =
          edit.failure_.empty() ? "cannot open " + edit.resolved_ : edit.failure_;
      all = false;
    } else if (edit.changed_) {
      files.push_back({edit.resolved_, edit.text_});
      sources.push_back(i);
    }
  }
  std::vector<std::string> file_failures;
  WriteFilesTogether(files, saves_folder, &file_failures, notes);
  for (size_t f = 0; f < files.size(); ++f) {
    // Assumes WriteFilesTogether gives one entry per file, in the same order as files.
    if (file_failures[f].empty()) {
      edits[sources[f]].changed_ = false;
    } else {
      (*failures)[sources[f]] = file_failures[f];
      all = false;
    }
  }
  return all;
}

}  // namespace platform
