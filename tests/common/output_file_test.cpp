// Files written through the unit table take their name only when complete:
// a run that stops, or a disk that fills, leaves the file already there
// untouched and keeps what was written under the unfinished name, and the
// stop message names it. Links are followed (not another user's in a shared
// directory); devices and pipes are written directly; a directory that takes
// no new files gets its file by a copy once complete.
#include "common/output_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "common/stop.hpp"
#include "common/units.hpp"
#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

// Names in the directory, sorted.
std::vector<std::string> listing(const std::string& dir) {
  std::vector<std::string> names;
  // The iterator gives names in no fixed order and includes hidden ones, so a forgotten temporary
  // file shows up in the comparisons below.
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The word goes in before the last dot of the last path component. A dot in a directory name does
// not count, as in dir.d/grid, nor does the one that begins a hidden name.
TEST(OutputFile, UnfinishedNameKeepsTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"runs/X.ps", "runs/X.partial.ps"},
      {"FL_BXZ_080080080_m20_DIP.dat", "FL_BXZ_080080080_m20_DIP.partial.dat"},
      {"a.b.c", "a.b.partial.c"},
      {"grid", "grid.partial"},
      {"dir.d/grid", "dir.d/grid.partial"},
      {".hidden", ".hidden.partial"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(common::unfinished_name(path), name) << path;
}

// Looks at the directory at three moments: before the open, while the new text sits in the
// temporary file, and after the close has moved it to the target's name.
TEST(OutputFile, TargetChangesOnlyAtTheCloseAndKeepsItsPermissions) {
  const std::string dir = testing_support::scratch_dir() + "/out";
  fs::create_directories(dir);
  const std::string path = dir + "/page.ps";
  write_file(path, "the good page\n");
  ::chmod(path.c_str(), 0640);

  common::TextWriter* w = common::open_unit_for_writing(40, path);
  ASSERT_NE(w, nullptr);
  w->line("the new page");
  // The flush matters to the next check: without it the old text could still be there merely
  // because the new one was waiting in a buffer.
  ASSERT_TRUE(w->flush());
  EXPECT_EQ(read_file(path), "the good page\n");
  const auto during = listing(dir);
  ASSERT_EQ(during.size(), 2u);  // the page and a hidden temporary file beside it
  // A dot sorts before a letter, so the temporary file is the first of the two names.
  EXPECT_EQ(during[0].rfind(".page.ps.", 0), 0u) << during[0];

  ASSERT_TRUE(common::close_unit(40));
  EXPECT_EQ(read_file(path), "the new page\n");
  EXPECT_EQ(listing(dir), std::vector<std::string>{"page.ps"});
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mode 0640 was set on the old file, so the replacement must have taken it over; a plain new
  // file would have the umask's permissions.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A new file gets the permissions of any new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ASSERT_NE(common::open_unit_for_writing(40, dir + "/new.txt"), nullptr);
  ASSERT_TRUE(common::close_unit(40));
  ASSERT_EQ(::stat((dir + "/new.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
}

TEST(OutputFile, StopKeepsTheUnfinishedFileAndNamesIt) {
  const std::string dir = testing_support::scratch_dir();
  const std::string path = dir + "/page.ps", fresh = dir + "/fresh.dat";
  write_file(path, "the good page\n");
  // stop_run ends the process, so it runs in a child whose status and error output come back for
  // checking. Unit 40 has an earlier file to preserve and unit 41 has none, which is why only the
  // first notice ends with "is left as it was".
  const auto r = testing_support::run_in_child([&] {
    common::open_unit_for_writing(40, path)->line("half a page");
    common::open_unit_for_writing(41, fresh)->line("half a file");
    common::stop_run("something failed");
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "something failed\n"
            "the unfinished file is kept as " +
                dir + "/page.partial.ps; " + path +
                " is left as it was\n"
                "the unfinished file is kept as " +
                dir + "/fresh.partial.dat\n");
  EXPECT_EQ(read_file(path), "the good page\n");
  EXPECT_EQ(read_file(dir + "/page.partial.ps"), "half a page\n");
  EXPECT_EQ(read_file(dir + "/fresh.partial.dat"), "half a file\n");
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_EQ(listing(dir).size(), 6u);  // no temporary file left (3 files + the child's 3)
}

// The body returns without closing unit 40 and without a stop. Such an end counts as success, so
// the file gets its real name and nothing is reported.
TEST(OutputFile, NormalEndPutsFilesLeftOpenInPlace) {
  const std::string path = testing_support::scratch_path("left-open.txt");
  const auto r = testing_support::run_in_child(
      [&] { common::open_unit_for_writing(40, path)->line("complete"); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(path), "complete\n");
}

// A stop runs the unit's finisher before the file is kept, so a format that needs a closing part
// still gets it. The finisher closes the unit itself, yet that close during a stop must lead to
// the partial name and not to the target.
TEST(OutputFile, FinisherEndsAFileValidlyBeforeItIsKept) {
  const std::string path = testing_support::scratch_path("doc.txt");
  const auto r = testing_support::run_in_child([&] {
    common::open_unit_for_writing(40, path)->line("begin");
    common::set_unit_finisher(40, [] {
      common::unit_writer(40)->line("end");
      common::close_unit(40);
    });
    common::stop_run("stopped");
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(testing_support::scratch_path("doc.partial.txt")), "begin\nend\n");
  EXPECT_FALSE(fs::exists(path));
}

TEST(OutputFile, SymbolicLinkIsFollowedAndKept) {
  const std::string dir = testing_support::scratch_dir();
  fs::create_directories(dir + "/real");
  write_file(dir + "/real/data.txt", "old\n");
  // The link's text is relative, so it has to be resolved against the directory of the link and
  // not the current one.
  fs::create_symlink("real/data.txt", dir + "/link.txt");

  ASSERT_NE(common::open_unit_for_writing(40, dir + "/link.txt"), nullptr);
  common::unit_writer(40)->line("new");
  ASSERT_TRUE(common::close_unit(40));
  // Renaming a finished file onto the link itself would put a regular file in its place and leave
  // the old data where the link pointed.
  EXPECT_TRUE(fs::is_symlink(dir + "/link.txt"));
  EXPECT_EQ(read_file(dir + "/real/data.txt"), "new\n");
  EXPECT_EQ(listing(dir + "/real"), std::vector<std::string>{"data.txt"});

  // An unfinished file lies beside the file the link names.
  ASSERT_NE(common::open_unit_for_writing(40, dir + "/link.txt"), nullptr);
  common::unit_writer(40)->line("half");
  common::mark_unit_unfinished(40);
  // True here means that the text was written and kept; it does not say that the target was
  // replaced.
  EXPECT_TRUE(common::close_unit(40));
  EXPECT_EQ(read_file(dir + "/real/data.txt"), "new\n");
  EXPECT_EQ(read_file(dir + "/real/data.partial.txt"), "half\n");
  // The notice uses both names: the partial file by its real directory, the untouched file by the
  // name the caller gave.
  EXPECT_EQ(
      common::take_unfinished_notices(),
      std::vector<std::string>{"the unfinished file is kept as " + dir +
                               "/real/data.partial.txt; " + dir + "/link.txt is left as it was"});

  // A link to a name not taken yet creates that file.
  fs::create_symlink("real/later.txt", dir + "/dangling.txt");
  ASSERT_NE(common::open_unit_for_writing(40, dir + "/dangling.txt"), nullptr);
  ASSERT_TRUE(common::close_unit(40));
  // A link that points nowhere yet has no file to resolve to, but its target's name is still the
  // one to create.
  EXPECT_TRUE(fs::is_regular_file(dir + "/real/later.txt"));
  EXPECT_TRUE(fs::is_symlink(dir + "/dangling.txt"));
}

TEST(OutputFile, PipeIsWrittenDirectly) {
  const std::string dir = testing_support::scratch_dir();
  const std::string pipe = dir + "/pipe.ps";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string out, err;
  // A reader copies the pipe while a child writes it.
  const std::string reader = "cat '" + pipe + "' > '" + dir + "/copy'";
  // Opening a pipe waits until the other end is opened too, so the reader must be a process
  // running beside the writer. The later pclose waits for cat to meet the end of the data, so the
  // copy is complete when it is read.
  FILE* cat = ::popen(reader.c_str(), "r");
  ASSERT_NE(cat, nullptr);
  const auto r = testing_support::run_in_child([&] {
    common::open_unit_for_writing(40, pipe)->line("through the pipe");
    // The child's checks are not the parent's, so a failed close is turned into a stop that the
    // parent sees as a status.
    if (!common::close_unit(40)) common::stop_run("close failed");
  });
  ::pclose(cat);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(dir + "/copy"), "through the pipe\n");
  // A temporary file renamed over the pipe would have left a regular file here and the reader with
  // nothing.
  EXPECT_TRUE(fs::is_fifo(pipe));
}

// Every write to /dev/full fails with ENOSPC. The link leads to a device, so there is no temporary
// file and nothing to keep: the close reports the error, no notice is made, and the link remains
// alone in its directory.
TEST(OutputFile, WriteErrorOnADeviceIsStillReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string dir = testing_support::scratch_dir();
  fs::create_symlink("/dev/full", dir + "/full.ps");
  ASSERT_NE(common::open_unit_for_writing(40, dir + "/full.ps"), nullptr);
  common::unit_writer(40)->line("nowhere to go");
  EXPECT_FALSE(common::close_unit(40));
  EXPECT_EQ(common::unit_error(), ENOSPC);
  EXPECT_TRUE(common::take_unfinished_notices().empty());
  EXPECT_EQ(listing(dir), std::vector<std::string>{"full.ps"});
}

// A file-size limit stands for a disk that fills: the write fails part way.
TEST(OutputFile, DiskThatFillsLeavesTheOldFileAndKeepsThePartialOne) {
  const std::string dir = testing_support::scratch_dir();
  const std::string path = dir + "/big.dat";
  write_file(path, "the good file\n");
  // The limit and the ignored signal belong to the process, so they are set in a child and the
  // other tests are not affected.
  const auto r = testing_support::run_in_child([&] {
    // Going past the limit raises SIGXFSZ, which by default kills the process. Once ignored, the
    // write fails with EFBIG instead and the program can report it.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    common::TextWriter* w = common::open_unit_for_writing(40, path);
    // 200 lines of 11 bytes make 2200, so the limit of 1000 is passed on the way. The loop does
    // not look for errors; the close below has to report one that came earlier.
    for (int i = 0; i < 200; ++i) w->line("0123456789");
    if (!common::close_unit(40))
      common::stop_run(std::string("cannot write: ") + std::strerror(common::unit_error()));
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "cannot write: File too large\n"
            "the unfinished file is kept as " +
                dir + "/big.partial.dat; " + path + " is left as it was\n");
  EXPECT_EQ(read_file(path), "the good file\n");
  // The bytes that fitted are kept up to the limit itself, even though that cuts a line in two: 90
  // whole lines are 990 bytes.
  EXPECT_EQ(read_file(dir + "/big.partial.dat").size(), 1000u);
}

// A directory the user cannot write into, holding a page the user can
// write: the superuser plays the user as uid 65534 in a child.
struct LockedDirectory {
  std::string dir, page, temp;  // temp: the system's temporary directory of the run
  // The page is written before the directory is closed to new files, since afterwards an ordinary
  // user could not create it.
  LockedDirectory() {
    const std::string root = testing_support::scratch_dir();
    dir = root + "/locked";
    temp = root + "/tmp";
    page = dir + "/page.ps";
    fs::create_directories(dir);
    fs::create_directories(temp);
    write_file(page, "the good page\n");
    ::chmod(temp.c_str(), 01777);
    // Mode bits do not hold back the superuser. Then the directory stays the superuser's own, and
    // the page alone is handed to the user the child will become; an ordinary user locks the
    // directory with its mode instead.
    if (::geteuid() == 0) {
      // An ASSERT returns from its function with a value, which a constructor does not allow,
      // hence EXPECT.
      EXPECT_EQ(::chown(page.c_str(), kUser, kUser), 0);
    } else {
      ::chmod(dir.c_str(), 0555);
    }
  }
  // Names can be removed from a directory only while it is writable, so the permission comes back
  // for the clean-up.
  ~LockedDirectory() { ::chmod(dir.c_str(), 0755); }
  // Runs `body` as the user, with TMPDIR naming the temporary directory.
  testing_support::ChildResult run(const std::function<void()>& body) const {
    // The change of user happens in the child, so the parent keeps its rights for reading and
    // removing the files afterwards.
    return testing_support::run_in_child([&] {
      ::setenv("TMPDIR", temp.c_str(), 1);
      if (::geteuid() == 0 && ::seteuid(kUser) != 0) common::stop_run("cannot become the user");
      body();
    });
  }
  static constexpr uid_t kUser = 65534;
};

// Four runs share one locked directory: a stop, a complete file, a copy that breaks off and a page
// that may not be written. Each relies on the temporary directory being emptied of what the run
// before it kept.
TEST(OutputFile, DirectoryThatTakesNoNewFilesGetsTheFileOnlyWhenComplete) {
  const LockedDirectory d;
  // A run that stops leaves the page as it was; what it wrote is kept
  // beside the temporary.
  auto r = d.run([&] {
    common::open_unit_for_writing(40, d.page)->line("half a page");
    common::stop_run("stopped");
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "stopped\nthe unfinished file is kept as " + d.temp + "/page.partial.ps; " +
                       d.page + " is left as it was\n");
  EXPECT_EQ(read_file(d.page), "the good page\n");
  EXPECT_EQ(read_file(d.temp + "/page.partial.ps"), "half a page\n");
  // Neither the temporary file nor the partial one may appear here, as the directory accepts no
  // new names.
  EXPECT_EQ(listing(d.dir), std::vector<std::string>{"page.ps"});

  // A complete one is copied over it, and nothing else stays.
  fs::remove(d.temp + "/page.partial.ps");
  r = d.run([&] {
    common::open_unit_for_writing(40, d.page)->line("the new page");
    if (!common::close_unit(40)) common::stop_run("close failed");
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(d.page), "the new page\n");
  // An empty directory shows that the temporary copy is deleted once the page holds its text.
  EXPECT_TRUE(listing(d.temp).empty());

  // A copy that fails half-way says so and names the complete copy it keeps.
  r = d.run([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    common::TextWriter* w = common::open_unit_for_writing(40, d.page);
    for (int i = 0; i < 300; ++i) w->line("0123456789");
    // All 3300 bytes must reach the temporary file before the limit is lowered. Then the failure
    // falls in the copy to the page and not in the writing, which would be the unfinished case
    // instead.
    ASSERT_TRUE(w->flush());
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    if (!common::close_unit(40))
      common::stop_run(std::string("cannot write: ") + std::strerror(common::unit_error()));
  });
  EXPECT_EQ(r.status, 1);
  const auto kept = listing(d.temp);
  // The name of the kept file is not known in advance, so it is taken from the listing; the count
  // is asserted first because kept[0] needs an element.
  ASSERT_EQ(kept.size(), 1u);
  // The wording differs from a stop: the kept file is whole, and it is the page that was damaged,
  // with 1000 of 3300 bytes written.
  EXPECT_EQ(r.err, "cannot write: File too large\nthe complete file is kept as " + d.temp + "/" +
                       kept[0] + "; " + d.page + " was only partly replaced\n");
  EXPECT_EQ(read_file(d.temp + "/" + kept[0]).size(), 3300u);
  EXPECT_EQ(read_file(d.page).size(), 1000u);

  // A page the user may not write either is refused before anything is drawn.
  ::chmod(d.page.c_str(), 0444);
  // Removed so that the listing at the end can be expected empty.
  fs::remove(d.temp + "/" + kept[0]);
  // The user owns the page, but mode 0444 denies writing to its owner as well, so the open gives
  // no writer and no temporary file is made.
  r = d.run([&] {
    if (common::open_unit_for_writing(40, d.page) == nullptr)
      common::stop_run(std::string("cannot write: ") + std::strerror(common::unit_error()));
  });
  if (::geteuid() == 0 || r.status != 0) {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "cannot write: Permission denied\n");
    EXPECT_TRUE(listing(d.temp).empty());
  }
}

// A link in a directory everyone may write into is followed only when the
// kernel's protected-symlinks rule would follow it.
TEST(OutputFile, LinkPlantedInASharedDirectoryIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "planting a link of another user needs the superuser";
  const uid_t other = 65534;
  struct Case {
    const char* what;
    mode_t dir_mode;
    bool dir_of_other, link_of_other, followed;
  };
  // A link is refused when three things meet: the directory is sticky, everyone may write into it,
  // and the link belongs neither to the user following it nor to the directory's owner. The first
  // row has all three; each later row takes one away. The user here is the superuser.
  const Case cases[] = {
      {"another user's link in a sticky world-writable directory", 01777, false, true, false},
      {"the user's own link there", 01777, false, false, true},
      {"a link of the directory's owner", 01777, true, true, true},
      {"another user's link in a directory that is not sticky", 0777, false, true, true},
      {"another user's link in a sticky directory others cannot write", 01775, false, true, true},
  };
  int k = 0;
  for (const Case& c : cases) {
    const std::string dir = testing_support::scratch_dir() + "/shared" + std::to_string(k);
    // The number is raised only after both names are built, so a directory and its victim share it
    // and no case sees another's files.
    const std::string victim = testing_support::scratch_dir() + "/victim" + std::to_string(k++);
    // The umask cuts the mode of a new directory, so the exact bits are set by a separate chmod.
    fs::create_directories(dir);
    ::chmod(dir.c_str(), c.dir_mode);
    if (c.dir_of_other) {
      ASSERT_EQ(::chown(dir.c_str(), other, other), 0);
    }
    write_file(victim, "precious\n");
    const std::string link = dir + "/page.ps";
    fs::create_symlink(victim, link);
    if (c.link_of_other) {
      // lchown changes the link itself; chown would follow it and give the victim away.
      ASSERT_EQ(::lchown(link.c_str(), other, other), 0);
    }

    common::TextWriter* w = common::open_unit_for_writing(40, link);
    if (c.followed) {
      ASSERT_NE(w, nullptr) << c.what;
      w->line("the page");
      ASSERT_TRUE(common::close_unit(40)) << c.what;
      EXPECT_EQ(read_file(victim), "the page\n") << c.what;
      EXPECT_TRUE(common::take_unfinished_notices().empty()) << c.what;
    } else {
      EXPECT_EQ(w, nullptr) << c.what;
      EXPECT_EQ(common::unit_error(), EACCES) << c.what;
      // The error code alone reads like a plain lack of permission, so a notice gives the reason
      // as well. It is there right after the failed open, with no close or stop needed.
      EXPECT_EQ(common::take_unfinished_notices(),
                std::vector<std::string>{"the symbolic link " + link +
                                         " is not followed: it belongs to another user in a "
                                         "directory that everyone may write into"})
          << c.what;
      EXPECT_EQ(read_file(victim), "precious\n") << c.what;
    }
    EXPECT_TRUE(fs::is_symlink(link)) << c.what;
    // Followed or not, the link stays as it was, and no temporary file is put into the shared
    // directory; a followed link has its file built beside the victim.
    EXPECT_EQ(listing(dir), std::vector<std::string>{"page.ps"}) << c.what;
  }
}

// Faults the disk reports late, at the sync or at the close (a network file
// system): the good file stays and what was written is kept as unfinished.
// The new file is synced before it takes the name, its directory after.
std::vector<std::string> disk_log;
// The sync hook is given a descriptor and no path, so it finds the file to read through this
// variable. It must be set before the commit that uses the hook.
std::string disk_target;
// Fails the way fsync does, with -1 and errno, without touching the disk.
int failing_sync(int) {
  errno = EIO;
  return -1;
}
// The stream is really closed, so nothing leaks and the text reaches the file. errno is set
// afterwards because fclose may change it.
int failing_close(std::FILE* f) {
  std::fclose(f);
  errno = EIO;
  return EOF;
}
// Notes what kind of descriptor is synced and what the target holds at that moment, then does the
// real sync. The log thus shows on which side of the rename each sync falls.
int logging_sync(int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  disk_log.push_back(std::string(S_ISDIR(st.st_mode) ? "directory" : "file") + " synced, target " +
                     read_file(disk_target));
  return ::fsync(fd);
}

TEST(OutputFile, LateDiskFaultKeepsTheGoodFileAndSyncComesFirst) {
  const std::string dir = testing_support::scratch_dir();
  const std::string path = dir + "/page.ps";
  const std::pair<const char*, common::DiskCalls> faults[] = {
      {"sync", {failing_sync, std::fclose}},
      {"close", {::fsync, failing_close}},
  };
  for (const auto& [what, calls] : faults) {
    write_file(path, "the good page\n");
    common::OutputFile file;
    ASSERT_TRUE(file.open(path));
    std::fputs("the new page\n", file.stream());
    // The faulty calls are in place for the commit alone and the former ones return before any
    // check, so a failed check cannot leave them behind for other tests.
    const common::DiskCalls old = common::set_disk_calls(calls);
    const bool committed = file.commit();
    common::set_disk_calls(old);
    EXPECT_FALSE(committed) << what;
    EXPECT_EQ(file.error(), EIO) << what;
    EXPECT_EQ(read_file(path), "the good page\n") << what;
    // The second round finds this name already taken by the first and uses it again instead of
    // choosing another.
    EXPECT_EQ(read_file(dir + "/page.partial.ps"), "the new page\n") << what;
    // Expecting exactly one notice in both rounds also shows that taking the notices empties the
    // list.
    EXPECT_EQ(common::take_unfinished_notices(),
              std::vector<std::string>{"the unfinished file is kept as " + dir +
                                       "/page.partial.ps; " + path + " is left as it was"})
        << what;
  }

  disk_log.clear();
  disk_target = path;
  common::OutputFile file;
  ASSERT_TRUE(file.open(path));
  std::fputs("the newest page\n", file.stream());
  const common::DiskCalls old = common::set_disk_calls({logging_sync, std::fclose});
  EXPECT_TRUE(file.commit());
  common::set_disk_calls(old);
  // At the first sync the target still has the old page, at the second the new one. Syncing the
  // data before the rename keeps a crash from leaving the name on a file without its contents;
  // syncing the directory makes the rename itself last.
  EXPECT_EQ(disk_log, (std::vector<std::string>{"file synced, target the good page\n",
                                                "directory synced, target the newest page\n"}));
}

TEST(OutputFile, ByteRecordsAreWrittenTheSameWay) {
  const std::string dir = testing_support::scratch_dir();
  const std::string path = dir + "/image.bmp";
  write_file(path, "old");
  ASSERT_TRUE(common::open_unit_bytes(30, path, true));
  EXPECT_TRUE(common::write_unit_byte(30, 1, 'B'));
  EXPECT_EQ(read_file(path), "old");
  // The first round ends unfinished and the second, on the same unit and path, ends normally. The
  // mark must not outlive the close, or the 'M' would never reach the target.
  common::mark_unit_unfinished(30);
  EXPECT_TRUE(common::close_unit(30));
  EXPECT_EQ(read_file(path), "old");
  EXPECT_EQ(read_file(dir + "/image.partial.bmp"), "B");
  // The notice is dropped so that it does not turn up in a later check of the shared list.
  common::take_unfinished_notices();
  ASSERT_TRUE(common::open_unit_bytes(30, path, true));
  EXPECT_TRUE(common::write_unit_byte(30, 1, 'M'));
  EXPECT_TRUE(common::close_unit(30));
  EXPECT_EQ(read_file(path), "M");
}

}  // namespace
