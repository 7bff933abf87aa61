#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/settings/replace.h"

namespace settings_tool {

namespace {

bool Same(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes `path` only if it is still the file `mine`.
void RemoveMine(const std::string& path, const struct stat& mine) {
  struct stat now {};
  if (lstat(path.c_str(), &now) == 0 && Same(now, mine)) unlink(path.c_str());
}

// Gives `from` the name `to` only while nothing has that name.
bool PlaceWithoutReplacing(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

Replacement Fail(Replacement r, Replacement::Outcome outcome, const char* why = "") {
  r.outcome = outcome;
  r.why = why;
  return r;
}

}  // namespace

Replacement ReplaceRegularFile(const std::string& path, const std::string& fresh) {
  Replacement r;
  struct stat mine {};
  const int fd = open(fresh.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 || fstat(fd, &mine) != 0) {
    const char* why = std::strerror(errno);
    if (fd >= 0) close(fd);
    return Fail(r, Replacement::Outcome::Failed, why);
  }
  struct stat old {};
  if (lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
    close(fd);
    RemoveMine(fresh, mine);
    return Fail(r, Replacement::Outcome::NotRegular);
  }
  // The old file's owner and group, where this process may give them (the
  // group alone, if not the owner); chown before chmod, which it would undo.
  if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
      fchown(fd, old.st_uid, old.st_gid) != 0) {
    (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  struct stat now {};
  fstat(fd, &now);
  r.ownerKept = now.st_uid == old.st_uid;
  r.groupKept = now.st_gid == old.st_gid;
  r.setIdDropped = (old.st_mode & (S_ISUID | S_ISGID)) != 0;
  const bool modeKept = fchmod(fd, old.st_mode & 0777) == 0;
  close(fd);
  if (!modeKept) {
    RemoveMine(fresh, mine);
    return Fail(r, Replacement::Outcome::Failed, std::strerror(errno));
  }

  // The new file and what is at `path` trade places; unless that was the
  // old file, they trade back.
  if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
    struct stat out {};
    if (lstat(fresh.c_str(), &out) == 0 && S_ISREG(out.st_mode) && Same(out, old)) {
      unlink(fresh.c_str());
      r.outcome = Replacement::Outcome::Replaced;
      return r;
    }
    renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE);
    RemoveMine(fresh, mine);
    return Fail(r, Replacement::Outcome::Changed);
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) {
    const char* why = std::strerror(errno);
    RemoveMine(fresh, mine);
    return Fail(r, Replacement::Outcome::Failed, why);
  }
  // A file system without the exchange: the old file moves aside and is
  // proved to be the one looked at; the new one then takes the name only
  // while nothing has it. Whatever moved aside and is not the old file goes
  // back.
  const std::string aside = fresh + ".old";
  if (rename(path.c_str(), aside.c_str()) != 0) {
    const char* why = std::strerror(errno);
    RemoveMine(fresh, mine);
    return Fail(r, Replacement::Outcome::Failed, why);
  }
  struct stat out {};
  if (lstat(aside.c_str(), &out) != 0 || !S_ISREG(out.st_mode) || !Same(out, old) ||
      !PlaceWithoutReplacing(fresh, path)) {
    PlaceWithoutReplacing(aside, path);
    RemoveMine(fresh, mine);
    return Fail(r, Replacement::Outcome::Changed);
  }
  unlink(aside.c_str());
  r.outcome = Replacement::Outcome::Replaced;
  return r;
}

}  // namespace settings_tool
