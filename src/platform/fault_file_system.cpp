/*
 * Passes file operations on to an inner file system, first asking a plan whether each should fail.
 * ParseFaultPlan turns the text into rules; Injected logs every operation, counts it against the
 * rules that match and returns the status to fail with, or 0 to go ahead. Rules name files but
 * most calls carry a handle, so Open records each handle's name and the closing calls drop it. The
 * disk-full limit is separate and counts only writes that succeeded.
 */
#include "platform/fault_file_system.h"

#include <strings.h>

#include <sstream>

namespace qx {
namespace {

const char* OpName(FaultOp op) {
  switch (op) {
    case FaultOp::kAny:
      return "any";
    case FaultOp::kOpen:
      return "open";
    case FaultOp::kCreate:
      return "create";
    case FaultOp::kRead:
      return "read";
    case FaultOp::kWrite:
      return "write";
    case FaultOp::kLock:
      return "lock";
    case FaultOp::kClose:
      return "close";
    case FaultOp::kDelete:
      return "delete";
    case FaultOp::kRename:
      return "rename";
    case FaultOp::kRemove:
      return "remove";
    case FaultOp::kSync:
      return "sync";
    case FaultOp::kExists:
      return "exists";
    case FaultOp::kSize:
      return "size";
  }
  return "?";
}

bool ParseOp(const std::string& word, FaultOp& op) {
  // "exists" is not among the candidates, so a plan naming it is refused as an unknown operation;
  // such queries are never failed.
  for (FaultOp candidate : {FaultOp::kAny, FaultOp::kOpen, FaultOp::kCreate, FaultOp::kRead,
                            FaultOp::kWrite, FaultOp::kLock, FaultOp::kClose, FaultOp::kDelete,
                            FaultOp::kRename, FaultOp::kRemove, FaultOp::kSync, FaultOp::kSize}) {
    if (word == OpName(candidate)) {
      op = candidate;
      return true;
    }
  }
  return false;
}

uint16_t UsualStatus(FaultOp op) {
  switch (op) {
    case FaultOp::kRead:
      return kStatusReadFault;
    case FaultOp::kWrite:
    case FaultOp::kSync:
      return kStatusWriteFault;
    default:
      return kStatusOpenFailed;
  }
}

bool ParseNumber(const std::string& word, long& value) {
  // Nine digits at most keep the value below 2^31, so it fits even a 32-bit long.
  if (word.empty() || word.size() > 9) return false;
  value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

// Rules are added to the plan line by line, so after a bad line the plan still holds what the
// lines before it gave.
bool ParseFaultPlan(const std::string& text, FaultPlan& plan, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::istringstream words(line);
    std::vector<std::string> w;
    long value = 0;
    for (std::string word; words >> word;) {
      // "#N" is an ordinal; any other word beginning with "#" starts a comment.
      if (word[0] == '#' && !ParseNumber(word.substr(1), value)) break;
      w.push_back(word);
    }
    if (w.empty()) continue;
    const auto bad = [&](const std::string& why) {
      error = "fault plan line " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    if (w[0] == "diskfull") {
      if (w.size() < 2 || !ParseNumber(w[1], value)) return bad("diskfull K");
      plan.diskFullAfterWrites = static_cast<int>(value);
      // The status counts only in the exact four-word form; with any length other than two or
      // four, or a bad status, the line is refused.
      if (w.size() == 4 && w[2] == "status" && ParseNumber(w[3], value) && value > 0 &&
          value < 65536) {
        plan.diskFullStatus = static_cast<uint16_t>(value);
      } else if (w.size() != 2) {
        return bad("diskfull K [status S]");
      }
      continue;
    }
    if (w[0] != "fail" || w.size() < 2) return bad("unknown directive");
    FaultRule rule;
    if (!ParseOp(w[1], rule.op)) return bad("unknown operation " + w[1]);
    for (size_t i = 2; i < w.size(); ++i) {
      if (w[i] == "always") {
        rule.always = true;
      } else if (w[i] == "kill") {
        rule.kill = true;
      } else if (w[i] == "short") {
        rule.shortRead = true;
        // Fills in a status only if none was given yet. A "status S" later in the line overwrites
        // it, so S wins in either order.
        if (rule.status == 0) rule.status = kStatusPastEnd;
      } else if (w[i] == "status" && i + 1 < w.size() && ParseNumber(w[i + 1], value) &&
                 value > 0 && value < 65536) {
        rule.status = static_cast<uint16_t>(value);
        ++i;
      } else if (w[i][0] == '#' && ParseNumber(w[i].substr(1), value) && value > 0) {
        rule.nth = static_cast<int>(value);
      } else if (w[i] == "*") {
        rule.file.clear();
      } else if (i == 2 && w[i][0] != '#' && w[i] != "status") {
        // A malformed ordinal or status is an error, not a file name.
        rule.file = w[i];
      } else {
        return bad("unexpected " + w[i]);
      }
    }
    plan.rules.push_back(rule);
  }
  return true;
}

// The size for seen_ is taken from plan_, not from the moved-from parameter. This relies on plan_
// being declared before seen_, as members are initialised in declaration order.
FaultFileSystem::FaultFileSystem(FileSystem& inner, FaultPlan plan, void (*killHook)())
    : inner_(inner), plan_(std::move(plan)), seen_(plan_.rules.size(), 0), killHook_(killHook) {}

// A handle that was not opened through this object yields the empty name, which only rules without
// a file match.
std::string FaultFileSystem::NameOf(FileHandle handle) const {
  for (const auto& [h, name] : names_) {
    if (h == handle) return name;
  }
  return "";
}

uint16_t FaultFileSystem::Injected(FaultOp op, const std::string& name, bool* shortRead,
                                   const std::string& newName) {
  // Logged before any rule is looked at, so failed operations appear too, as does one that a kill
  // rule ends.
  log_.push_back(std::to_string(log_.size() + 1) + " " + OpName(op) + " " + name +
                 (newName.empty() ? "" : " " + newName));
  // Returns ahead of the counting, so an existence query does not advance the ordinal of an "any"
  // rule.
  if (op == FaultOp::kExists) return 0;
  uint16_t status = 0;
  for (size_t i = 0; i < plan_.rules.size(); ++i) {
    const FaultRule& rule = plan_.rules[i];
    if (rule.op != FaultOp::kAny && rule.op != op) continue;
    const auto named = [&](const std::string& n) {
      return !n.empty() && ::strcasecmp(rule.file.c_str(), n.c_str()) == 0;
    };
    // An empty newName matches no rule's file, so for operations other than a rename only the
    // first name decides.
    if (!rule.file.empty() && !named(name) && !named(newName)) continue;
    // Counts even when an earlier rule has already set the status, which keeps the ordinals
    // independent of each other. With "fail write #2" and "fail any #3", the sequence open, write,
    // write brings both rules to their number at the third operation; the first rule supplies the
    // status.
    const int n = ++seen_[i];
    if (status == 0 && (n == rule.nth || (rule.always && n > rule.nth))) {
      if (rule.kill) {
        if (killHook_ != nullptr) killHook_();
        // Reached when there is no hook or the hook returns; the rule then sets no status and
        // later rules may still fail the operation.
        continue;
      }
      status = rule.status != 0 ? rule.status : UsualStatus(op);
      if (shortRead != nullptr) *shortRead = rule.shortRead;
    }
  }
  return status;
}

uint16_t FaultFileSystem::Open(const std::string& dosName, OpenMode mode, FileHandle& handle) {
  const FaultOp op = mode == OpenMode::kExisting ? FaultOp::kOpen : FaultOp::kCreate;
  // An injected failure returns before the inner file system is touched, so no file is made and
  // handle is not set.
  if (const uint16_t status = Injected(op, dosName)) return status;
  const uint16_t status = inner_.Open(dosName, mode, handle);
  if (status == kStatusOk) names_.emplace_back(handle, dosName);
  return status;
}

uint16_t FaultFileSystem::Read(FileHandle handle, uint64_t offset, uint8_t* data, size_t size) {
  bool shortRead = false;
  if (const uint16_t status = Injected(FaultOp::kRead, NameOf(handle), &shortRead)) {
    // For a 512-byte record the first 256 bytes are delivered and the rest of data is left alone.
    // The planned status is returned whatever this inner read answers.
    if (shortRead) inner_.Read(handle, offset, data, size / 2);
    return status;
  }
  return inner_.Read(handle, offset, data, size);
}

uint16_t FaultFileSystem::Write(FileHandle handle, uint64_t offset, const uint8_t* data,
                                size_t size) {
  if (const uint16_t status = Injected(FaultOp::kWrite, NameOf(handle))) {
    return status;
  }
  // A negative limit switches the check off. With a limit of 2, writes_ is 0 and 1 for the first
  // two writes, which pass, and the third fails. Writes failed by a rule return earlier and use up
  // nothing.
  if (plan_.diskFullAfterWrites >= 0 && writes_ >= plan_.diskFullAfterWrites) {
    return plan_.diskFullStatus;
  }
  const uint16_t status = inner_.Write(handle, offset, data, size);
  if (status == kStatusOk) ++writes_;
  return status;
}

uint16_t FaultFileSystem::Lock(FileHandle handle) {
  if (const uint16_t status = Injected(FaultOp::kLock, NameOf(handle))) return status;
  return inner_.Lock(handle);
}

uint16_t FaultFileSystem::Close(FileHandle handle) {
  const uint16_t injected = Injected(FaultOp::kClose, NameOf(handle));
  const uint16_t status = inner_.Close(handle);  // never leak the handle
  std::erase_if(names_, [&](const auto& entry) { return entry.first == handle; });
  // The injected status takes precedence over the real one, although the file has been closed.
  return injected != 0 ? injected : status;
}

uint16_t FaultFileSystem::CloseAndDelete(FileHandle handle) {
  if (const uint16_t status = Injected(FaultOp::kDelete, NameOf(handle))) {
    // The planned failure still closes the file but leaves it undeleted, so the caller's handle is
    // finished either way.
    inner_.Close(handle);
    std::erase_if(names_, [&](const auto& entry) { return entry.first == handle; });
    return status;
  }
  std::erase_if(names_, [&](const auto& entry) { return entry.first == handle; });
  return inner_.CloseAndDelete(handle);
}

uint16_t FaultFileSystem::Sync(FileHandle handle) {
  if (const uint16_t status = Injected(FaultOp::kSync, NameOf(handle))) return status;
  return inner_.Sync(handle);
}

uint16_t FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  if (const uint16_t status = Injected(FaultOp::kRename, from, nullptr, to)) return status;
  return inner_.Rename(from, to);
}

uint16_t FaultFileSystem::Remove(const std::string& dosName) {
  if (const uint16_t status = Injected(FaultOp::kRemove, dosName)) return status;
  return inner_.Remove(dosName);
}

bool FaultFileSystem::Exists(const std::string& dosName) {
  Injected(FaultOp::kExists, dosName);
  return inner_.Exists(dosName);
}

bool FaultFileSystem::SizeOf(const std::string& dosName, uint64_t& size) {
  // The caller gets no status here, only false, so a "status S" on a size rule makes no
  // difference; size stays as it was.
  if (Injected(FaultOp::kSize, dosName) != 0) return false;
  return inner_.SizeOf(dosName, size);
}

}  // namespace qx
