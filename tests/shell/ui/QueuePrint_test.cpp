// Printing on a print queue of a real print server (the test's own cupsd), from the output
// dialog's print button and from the preview's, in the program wired as main() wires it. A
// print goes to the queue as one job only when all its pages were drawn: a cancelled print
// sends nothing, and a job the queue does not take is told with the queue and why.
#include "QueuePrint.h"
#include "output/JobNote.h"
#include "output/PrintQueue.h"
#include "support/SlowLink.h"

#include <atomic>
#include <thread>
#include <linux/capability.h>
#include <sys/syscall.h>

namespace {

// As root, the process loses the right to pass over file modes (for good: used in a child),
// so that a folder it may not write is one it cannot write.
void keepToFileModes() {
  if (geteuid() != 0) return;
  __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct caps[2]{};
  ASSERT_EQ(syscall(SYS_capget, &head, caps), 0);
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
    for (__u32* set : {&caps[0].effective, &caps[0].permitted, &caps[0].inheritable}) *set &= ~(1u << cap);
  ASSERT_EQ(syscall(SYS_capset, &head, caps), 0);
}

// How a child's print short of memory ended, followed by a print with memory: stopped with the
// program's word for it ("exit 10": only the next print's job arrived) or printed ("exit 11":
// both arrived), each job holding every page of the sheet. The jobs are cleared.
void expectStoppedOrWhole(const PrintServer& server, const std::string& ended, int pages) {
  EXPECT_TRUE(ended == "exit 10" || ended == "exit 11") << ended;
  ASSERT_TRUE(server.jobsEnded());
  const QStringList files = server.jobFiles();
  EXPECT_EQ(files.size(), ended == "exit 11" ? 2 : 1);
  for (const QString& f : files) {
    const QString info = poppler("pdfinfo", server.jobsFolder() + '/' + f);
    EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
  }
  server.clearJobs();
}

} // namespace

// The control: the program sees the server's queue as its printer, and a print arrives as
// one job holding every page, from the output dialog and from the preview alike.
TEST_F(QueuePrint, APrintArrivesWholeAsOneJob) {
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains("qxtest"));
  for (bool fromPreview : {false, true}) {
    print(fromPreview);
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    ASSERT_GE(pages, 4);
    expectWholeJob(*server, pages, fromPreview ? "preview" : "print");
    server->clearJobs();
  }
  // The preview's print of all pages went back to page 1.
  EXPECT_EQ(shownBefore.left(4), " 2 /");
  EXPECT_EQ(shownAfter.left(4), " 1 /");
}

// ｷｬﾝｾﾙ in the print-progress window at page 2 sends nothing to the queue, says nothing, and
// the preview stays on its page; the next print arrives whole.
TEST_F(QueuePrint, ACancelledPrintSendsNothing) {
  const PrivateTemp temp;
  for (bool fromPreview : {false, true}) {
    SCOPED_TRACE(fromPreview ? "preview" : "print");
    int cancelledAt = 0;
    watch.onPage = [&](QProgressDialog* progress, int page) {
      if (page == 2 && !cancelledAt) {
        cancelledAt = page;
        progress->cancel();
      }
    };
    print(fromPreview);
    watch.onPage = nullptr;
    EXPECT_EQ(cancelledAt, 2);
    ASSERT_GE(pages, 4);
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    if (fromPreview) {
      EXPECT_EQ(shownBefore.left(4), " 2 /");
      EXPECT_EQ(shownAfter, shownBefore);
    }
    ASSERT_TRUE(server->jobsEnded());
    EXPECT_EQ(server->jobsKnown(), 0);
    EXPECT_TRUE(server->jobFiles().isEmpty());
    // The print's folder went; the preview's stays while the program runs.
    EXPECT_EQ(temp.entriesButThePreviews(), QStringList());
  }
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  expectWholeJob(*server, pages, "the next print");
}

// A queue that refuses jobs (a jammed printer): one box names the queue and the reason the
// queue was given, nothing arrives, and the preview stays on its page. Once the queue takes
// jobs again, the next print arrives whole.
TEST_F(QueuePrint, AQueueThatRefusesJobsIsToldWithItsReason) {
  const PrivateTemp temp;
  ASSERT_TRUE(server->run("cupsreject", {"-r", "paper jam", "qxtest"}));
  for (bool fromPreview : {false, true}) {
    SCOPED_TRACE(fromPreview ? "preview" : "print");
    print(fromPreview);
    EXPECT_EQ(told(), QStringList{"ﾌﾟﾘﾝﾀに出力できません。\nqxtest\nﾌﾟﾘﾝﾀが印刷を受け付けていません（paper jam）"});
    EXPECT_TRUE(!dialogs.messages.empty() && dialogs.messages.back().icon == MsgIcon::Critical);
    if (fromPreview) {
      EXPECT_EQ(shownBefore.left(4), " 2 /");
      EXPECT_EQ(shownAfter, shownBefore);
    }
    EXPECT_EQ(server->jobsKnown(), 0);
    EXPECT_TRUE(server->jobFiles().isEmpty());
    EXPECT_EQ(temp.entriesButThePreviews(), QStringList());
  }
  ASSERT_TRUE(server->run("cupsaccept", {"qxtest"}));
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  expectWholeJob(*server, pages, "the next print");
}

// The queue removed while the pages are drawn: the print goes on to its end, then one box
// names the queue and says it is not there, and nothing arrives. The queue back, the next
// print arrives whole.
TEST_F(QueuePrint, AQueueRemovedWhileThePagesAreDrawnIsTold) {
  int lastPage = 0;
  watch.onPage = [&](QProgressDialog*, int page) {
    if (page == 2) {
      EXPECT_TRUE(server->run("lpadmin", {"-x", "qxtest"}));
    }
    lastPage = page;
  };
  print(false);
  watch.onPage = nullptr;
  EXPECT_EQ(lastPage, pages + 1); // every page was drawn
  EXPECT_EQ(told(), QStringList{"ﾌﾟﾘﾝﾀに出力できません。\nqxtest\nﾌﾟﾘﾝﾀが見つかりません"});
  EXPECT_TRUE(server->jobFiles().isEmpty());
  ASSERT_TRUE(server->addQueue());
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  expectWholeJob(*server, pages, "the next print");
}

// Memory that runs short while the pages are drawn for the queue: address-space limits set at
// page 2, each in a child process, from a little above what the program holds to well above
// what the print needs, with the program's spare and with it given up there (memory short
// again). Every child ends normally: the print either stops with the program's word for it and
// sends nothing, or arrives whole; the next print, without the limit, arrives whole.
TEST_F(QueuePrint, APrintShortOfMemorySendsNothingOrArrivesWhole) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  const int sheetPages = pagesWithMemory();
  int stopped = 0, printed = 0;
  for (const bool spare : {true, false}) {
    for (int mb : {1, 8, 16, 24, 32, 64}) {
      SCOPED_TRACE(std::to_string(mb) + (spare ? " MB" : " MB, the spare given up"));
      const std::string ended = InChild([&] {
        std::optional<AddressSpaceLimit> limit;
        std::optional<SpareGoneLimit> spareGone;
        watch.onPage = [&](QProgressDialog*, int page) {
          if (page != 2) return;
          if (spare)
            limit.emplace(std::size_t(mb) << 20);
          else
            spareGone.emplace(std::size_t(mb) << 20);
        };
        const int before = server->jobsKnown();
        print(false);
        limit.reset();
        spareGone.reset();
        watch.onPage = nullptr;
        int outcome = 0;
        if (told() == QStringList{"メモリが不足しているため出力できません"} && server->jobsKnown() == before)
          outcome = 10;
        else if (told().isEmpty() && server->jobsKnown() == before + 1)
          outcome = 11;
        else
          return 1;
        print(false);
        return told().isEmpty() && server->jobsKnown() == before + 1 + (outcome == 11) ? outcome : 2;
      });
      expectStoppedOrWhole(*server, ended, sheetPages);
      stopped += ended == "exit 10";
      printed += ended == "exit 11";
    }
  }
  EXPECT_GT(stopped, 0);
  EXPECT_GT(printed, 0);
#endif
}

// Memory that runs short as the print begins (while it asks the print system for the printers and
// presets its printer) or as its job is sent: address-space limits of a few KB to a few MB, and
// heaps whose free memory lies only in small blocks (a thread started on a stack an ended one
// left), each in a child process, the limit lifted once the click returned. Every print either
// arrives whole or stops with the program's word for memory and prints nothing, never with the
// print system not answering or another reason; the next print, without the limit, arrives whole.
TEST_F(QueuePrint, APrintShortOfMemoryIsToldSoWhereverItRunsShort) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  const int sheetPages = pagesWithMemory();
  const struct {
    bool atSend; // else as the print begins
    bool inBlocks; // else an address-space limit
    int kb;
  } cases[] = {
      {false, true, 0},   {false, true, 16},  {false, true, 32},  {false, false, 0},
      {false, false, 1024}, {true, false, 16},  {true, false, 24},  {true, false, 32},
      {true, true, 0},    {true, true, 16},   {true, true, 96},
  };
  int stopped = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.atSend ? "at the send, " : "as the print begins, ") +
                 (c.inBlocks ? "free heap in blocks of " : "address space of ") + std::to_string(c.kb) + " KB");
    const std::string ended = InChild([&] {
      std::optional<AddressSpaceLimit> limit;
      std::optional<HeapInBlocksLimit> blocks;
      const auto set = [&] {
        if (!c.inBlocks) {
          limit.emplace(std::size_t(c.kb) << 10);
          return;
        }
        KeepAStack();
        blocks.emplace(std::size_t(c.kb) << 10, 8);
      };
      if (c.atSend) watch.onSending = set;
      const int before = server->jobsKnown();
      print(false, [&](const std::function<void()>& click) {
        // The question the output dialog asks the print system as it opens ends first: memory
        // runs short for the print alone, as in the program, where the print's own question
        // waits for it.
        while (ProgramThreadsRunning() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!c.atSend) set();
        click();
        limit.reset();
        blocks.reset();
      });
      watch.onSending = nullptr;
      const bool memory = told() == QStringList{"メモリが不足しているため出力できません"};
      if (!memory && !told().isEmpty()) return 1; // another box
      if (!memory && server->jobsKnown() != before + 1) return 2;
      print(false);
      return told().isEmpty() ? (memory ? 10 : 11) : 3;
    });
    expectStoppedOrWhole(*server, ended, sheetPages);
    stopped += ended == "exit 10";
  }
  EXPECT_GT(stopped, 0);
#endif
}

// A send whose thread starts on a stack an ended thread left, with memory too short for what
// libcups keeps for that thread (the heap holds free memory only in blocks of 16 KB, none can be
// mapped): the print stops with the program's word for it and nothing arrives; the next print,
// without the limit, arrives whole.
TEST_F(QueuePrint, ASendWhoseThreadFindsNoRoomForThePrintSystemStops) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  const int sheetPages = pagesWithMemory();
  const int before = server->jobsKnown();
  EXPECT_EQ(InChild([&] {
              std::optional<HeapInBlocksLimit> limit;
              watch.onSending = [&] {
                KeepAStack();
                limit.emplace(std::size_t(16) << 10, 8);
              };
              print(false);
              limit.reset();
              if (told() != QStringList{"メモリが不足しているため出力できません"} || server->jobsKnown() != before) return 1;
              print(false);
              return told().isEmpty() && server->jobsKnown() == before + 1 ? 0 : 2;
            }),
            "exit 0");
  expectWholeJob(*server, sheetPages, "the next print");
#endif
}

// The withdrawal of jobs left on print servers that a start begins, its thread started on a
// stack an ended thread left with memory too short for what libcups keeps for it: the program
// goes on and the note of a job left stays; the next start withdraws it.
TEST_F(QueuePrint, AWithdrawalWithNoRoomForThePrintSystemLeavesItToTheNextStart) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  const PrivateTemp temp;
  JobNote(CupsServer::Current(), "qxtest", Prog().AppTitle.toUtf8()).leave(); // a job never created
  const QStringList left = temp.entries();
  ASSERT_EQ(left.filter("qxmok-job-").size(), 1);
  EXPECT_EQ(InChild([&] {
              const int threads = ThreadsRunning();
              {
                KeepAStack();
                HeapInBlocksLimit limit(std::size_t(16) << 10, 8);
                StartWithdrawingLeftJobs();
                while (ThreadsRunning() > threads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
              return temp.entries() == left ? 0 : 1;
            }),
            "exit 0");
  start(dat + "r.MOK"); // the next start
  EXPECT_EQ(temp.jobNotesLeft(), QStringList());
#endif
}

// Prints killed while they draw, and previews killed while they show, leave their private
// folders in the temporary folder: the next print removes them, and so does the next start,
// while the folders of a program that still prints or shows its preview stay.
TEST_F(QueuePrint, WhatKilledPrintsLeaveGoesWithTheNextPrintAndStart) {
  const PrivateTemp temp;
  // Each copy of the program makes a preview folder of its own, as a program of its own does,
  // rather than the one this process may hold from an earlier print.
  ASSERT_TRUE(QDir(QFileInfo(PrevWorkFile()).path()).removeRecursively());
  ASSERT_TRUE(temp.entries().isEmpty());
  const auto printing = [&] {
    watch.onPage = [](QProgressDialog*, int page) {
      if (page == 2) StoppedChild::Stop();
    };
    print(false);
  };
  const auto previewing = [&] {
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [] {
      if (qobject_cast<frmprev*>(QApplication::activeModalWidget())) StoppedChild::Stop();
    });
    timer.start(20);
    if (frmPrintOut* d = PrintCommandOn(*w, "土量計算表")) d->cmdOkCancel_Click(2);
  };
  for (int kill = 0; kill < 2; ++kill) {
    StoppedChild print(printing), preview(previewing);
    ASSERT_TRUE(print.reached() && preview.reached());
  }
  const QStringList left = temp.entries(); // a print's two folders and a preview's, at least
  EXPECT_GE(left.size(), 3) << left.join(' ').toStdString();

  StoppedChild busyPrint(printing), busyPreview(previewing);
  ASSERT_TRUE(busyPrint.reached() && busyPreview.reached());
  QStringList held = temp.entries();
  for (const QString& name : left) held.removeAll(name);
  EXPECT_EQ(held.size(), 3) << held.join(' ').toStdString();

  // The next print, in a fresh copy of the program, arrives whole.
  EXPECT_EQ(InChild([&] {
              print(false);
              return told().isEmpty() ? 0 : 1;
            }),
            "exit 0");
  ASSERT_TRUE(server->jobsEnded());
  EXPECT_EQ(server->jobFiles().size(), 1);
  const QStringList after = temp.entries(); // with the preview's folder of that copy, ended as by a kill
  for (const QString& name : left) EXPECT_FALSE(after.contains(name)) << name.toStdString();
  for (const QString& name : held) EXPECT_TRUE(after.contains(name)) << name.toStdString();

  busyPrint.kill();
  busyPreview.kill();
  start(dat + "r.MOK"); // the next start
  EXPECT_EQ(temp.entries(), QStringList());
}

// A temporary folder in which the print's folder cannot be made (one the user may not write,
// one that is not there) is told in the program's words; the next print, the folder writable,
// arrives whole.
TEST_F(QueuePrint, APrintWhoseTemporaryFolderCannotBeMadeIsToldWhy) {
  const PrivateTemp temp;
  const struct {
    const char* what;
    QString folder;
    QString why;
  } cases[] = {
      {"a folder the user may not write", temp.path + "/locked", "保存先のフォルダに書き込む権限がありません"},
      {"a folder that is not there", temp.path + "/none", "保存先のフォルダが見つかりません"},
  };
  ASSERT_TRUE(QDir().mkdir(cases[0].folder));
  ASSERT_TRUE(QFile::setPermissions(cases[0].folder, QFile::ReadOwner | QFile::ExeOwner));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(InChild([&] {
                keepToFileModes();
                qputenv("TMPDIR", QFile::encodeName(c.folder));
                print(false);
                if (told() != QStringList{"ファイルに書き込めません。\n" + c.folder + "\n" + c.why}) {
                  std::fprintf(stderr, "told: %s\n", told().join('|').toUtf8().constData());
                  return 1;
                }
                qputenv("TMPDIR", QFile::encodeName(temp.path));
                print(false);
                return told().isEmpty() ? 0 : 2;
              }),
              "exit 0");
    ASSERT_TRUE(server->jobsEnded());
    EXPECT_EQ(server->jobFiles().size(), 1);
    server->clearJobs();
  }
}

// A print server that stalls as the job is sent: the window goes on answering with the print-
// progress window up, saying the job is being sent, and its ｷｬﾝｾﾙ ends the print at once
// without a box. Once the server goes on, the job is withdrawn and nothing prints; the next
// print arrives whole and the route is saved.
TEST_F(QueuePrint, ASendToAStalledServerIsCancelledAtOnce) {
  QElapsedTimer sinceCancel;
  stallWhenDrawn([&](QProgressDialog* progress) {
    if (sendingTurns == 20) {
      sinceCancel.start();
      progress->cancel();
    }
  });
  {
    const ResumeLater guard(*server, std::chrono::seconds(20));
    print(false);
  }
  const qint64 cancelTook = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
  turns.stop();
  watch.onPage = nullptr;
  ASSERT_TRUE(stalled);
  EXPECT_EQ(sendingTurns, 20); // the window answered while the job was sent, then the print ended
  EXPECT_GE(cancelTook, 0);
  EXPECT_LT(cancelTook, 1000);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  afterTheStall();
}

// Memory short as the job is sent to a stalled server (the spare given up, none to be had again
// for a second): the print's window runs no turn meanwhile, so nothing repaints short of memory;
// once memory is back it answers again, and its ｷｬﾝｾﾙ ends the print. The next print arrives
// whole.
TEST_F(QueuePrint, APrintWindowShortOfMemoryAsTheJobIsSentRunsNoTurnMeanwhile) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  EXPECT_EQ(InChild([&] {
              std::optional<SpareGoneLimit> limit;
              std::atomic<bool> shortNow{false};
              std::thread lifter;
              std::atomic<bool> limited{false};
              int turnsWhileShort = 0;
              stallWhenDrawn([&](QProgressDialog* progress) {
                if (shortNow) ++turnsWhileShort;
                if (sendingTurns == 2) {
                  // The thread that lifts the limit a second later starts before it.
                  lifter = std::thread([&] {
                    while (!limited) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                    shortNow = false;
                    limit->lift();
                  });
                  TakeFreeHeap();
                  limit.emplace(0);
                  shortNow = true;
                  limited = true;
                }
                if (sendingTurns == 10) progress->cancel();
              });
              {
                const ResumeLater guard(*server, std::chrono::seconds(20));
                print(false);
              }
              if (lifter.joinable()) lifter.join();
              turns.stop();
              return stalled && sendingTurns == 10 && turnsWhileShort == 0 ? 0 : 10 + std::min(turnsWhileShort, 9);
            }),
            "exit 0");
  server->resume();
  ASSERT_TRUE(server->jobsEnded());
  server->clearJobs();
  print(false);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  expectWholeJob(*server, pages, "the next print");
#endif
}

// A print server that stays stalled: the window answers while the job is sent, and after the
// time limit one box says the print system does not answer. Nothing prints once the server
// goes on; the next print arrives whole and the route is saved.
TEST_F(QueuePrint, AServerThatDoesNotAnswerIsToldAfterTheTimeLimit) {
  QElapsedTimer sinceSent;
  stallWhenDrawn([&](QProgressDialog*) {
    if (!sinceSent.isValid()) sinceSent.start();
  });
  {
    const ResumeLater guard(*server, std::chrono::seconds(50));
    print(false);
  }
  const qint64 waited = sinceSent.isValid() ? sinceSent.elapsed() : -1;
  turns.stop();
  watch.onPage = nullptr;
  ASSERT_TRUE(stalled);
  EXPECT_EQ(told(), QStringList{"ﾌﾟﾘﾝﾀに出力できません。\nqxtest\n印刷ｼｽﾃﾑ（CUPS）が応答しません"});
  EXPECT_GT(waited, 29000);
  EXPECT_LT(waited, 35000);
  EXPECT_GT(sendingTurns, 300); // the window answered all the while
  afterTheStall();
}

// The program ending while a job given up on a stalled server still waits to be withdrawn: it
// ends at once and normally (the box of ｷｬﾝｾﾙ says the print may still come out, as its whole
// document was handed over). Once the server goes on, nothing prints: the job it had created
// waits for the document it never got whole, and the next start withdraws it (or the request
// that withdraws it reached the server before the program ended).
TEST_F(QueuePrint, TheProgramEndsAtOnceWhileAJobWaitsToBeWithdrawn) {
  const PrivateTemp temp;
  SlowLink link(server->socket());
  ASSERT_TRUE(link.running());
  link.slowDocuments(2000); // the document takes its time
  // The moment of ｷｬﾝｾﾙ in the child, on the clock both processes share, told through a pipe.
  int moment[2];
  ASSERT_EQ(pipe2(moment, O_NONBLOCK | O_CLOEXEC), 0);
  std::string ended;
  {
    const ResumeLater guard(*server, std::chrono::seconds(20));
    ended = InChild([&] {
      // The server stalls once the job was created, while its document is on its way.
      QTimer watch;
      QObject::connect(&watch, &QTimer::timeout, [&] {
        QProgressDialog* progress = sendingShown();
        if (!progress) return;
        if (!stalled && server->jobsKnown() > 0) {
          QThread::msleep(300);
          server->stall();
          stalled = true;
        } else if (stalled && ++sendingTurns == 10) {
          const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
          if (write(moment[1], &now, sizeof now) != sizeof now) return;
          progress->cancel();
        }
      });
      watch.start(20);
      print(false);
      // The whole document was handed to the link before ｷｬﾝｾﾙ: the print may still come out.
      const QStringList mayPrint{"印刷を取り消します。\nqxtest\n"
                                 "印刷ﾃﾞｰﾀはすべて送信済みのため、印刷されることがあります。\n"
                                 "印刷し直す前にﾌﾟﾘﾝﾀを確認して下さい。"};
      if (!stalled || sendingTurns < 10 || told() != mayPrint) return 1;
      std::exit(7); // as the program ends, its objects and the thread still at work with it
    });
  }
  std::chrono::steady_clock::rep cancelled = 0;
  const bool cancelTold = read(moment[0], &cancelled, sizeof cancelled) == sizeof cancelled;
  close(moment[0]);
  close(moment[1]);
  const auto exitTook = std::chrono::steady_clock::now() -
                        std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(cancelled));
  EXPECT_TRUE(cancelTold);
  EXPECT_EQ(ended, "exit 7");
  EXPECT_LT(exitTook, std::chrono::seconds(5)); // the withdrawal waits for no answer at exit
  server->resume();
  QThread::msleep(2000);
  // Held without its document, unless the request that withdraws it reached the server before
  // the program ended; nothing printed either way.
  const QList<PrintServer::Job> jobs = server->jobs();
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_TRUE(jobs[0].state == IPP_JOB_HELD || jobs[0].state == IPP_JOB_CANCELED) << jobs[0].state;
  EXPECT_TRUE(server->jobFiles().isEmpty());
  start(dat + "r.MOK"); // the next start
  EXPECT_TRUE(server->jobsEnded());
  EXPECT_TRUE(server->jobFiles().isEmpty());
  EXPECT_EQ(temp.jobNotesLeft(), QStringList());
}

// A print server stalled before the output dialog opens: the dialog opens at once with the
// printer last known, and the window answers all the while. At 印刷 the program waits for the
// print system with a wait window: its ｷｬﾝｾﾙ ends the print at once without a box; left alone,
// after the time limit one box says the print system does not answer. Nothing prints once the
// server goes on; the next print arrives whole and the route is saved.
TEST_F(QueuePrint, AServerStalledBeforeThePrintHoldsNeitherTheDialogNorThePrint) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "ｷｬﾝｾﾙ" : "the time limit");
    dialogs.messages.clear();
    int turnsSeen = 0;
    QElapsedTimer sinceCancel;
    QTimer turning;
    QObject::connect(&turning, &QTimer::timeout, [&] {
      ++turnsSeen;
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<QProgressDialog*>(top); cancel && wait && wait->isVisible() &&
                                                              wait->labelText().contains("応答を待っています") &&
                                                              !sinceCancel.isValid()) {
          sinceCancel.start();
          wait->cancel();
        }
    });
    turning.start(50);
    QElapsedTimer clock;
    qint64 opened = -1, printed = -1;
    QString shown;
    const int known = server->jobsKnown();
    {
      const ResumeLater guard(*server, std::chrono::seconds(40));
      server->stall();
      clock.start();
      frmPrintOut* d = PrintCommandOn(*w, "土量計算表");
      opened = clock.elapsed();
      ASSERT_TRUE(d);
      shown = d->PrFnTx[0]->text();
      clock.restart();
      d->cmdOkCancel_Click(0);
      printed = clock.elapsed();
      d->close();
    }
    turning.stop();
    EXPECT_LT(opened, 3000);
    EXPECT_EQ(shown, "qxtest");
    if (cancel) {
      ASSERT_TRUE(sinceCancel.isValid());
      EXPECT_LT(sinceCancel.elapsed(), 1000);
      EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    } else {
      EXPECT_EQ(told(), QStringList{"ﾌﾟﾘﾝﾀに出力できません。\nqxtest\n印刷ｼｽﾃﾑ（CUPS）が応答しません"});
      EXPECT_GT(printed, 29000);
      EXPECT_LT(printed, 36000);
      EXPECT_GT(turnsSeen, 300); // the window answered all the while
    }
    server->resume();
    QThread::msleep(1000);
    EXPECT_EQ(server->jobsKnown(), known);
    print(false);
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
    expectWholeJob(*server, pages, "the next print");
    expectSaved();
    server->clearJobs();
  }
}

// The default printer changed while the output dialog is open: the printer it shows follows,
// as the print begins (and the job goes to the printer shown) and as the dialog comes to the
// front again.
TEST_F(QueuePrint, ThePrinterShownFollowsTheDefaultPrinter) {
  frmPrintOut* d = PrintCommandOn(*w, "土量計算表");
  ASSERT_TRUE(d);
  const auto shows = [d](const QString& name) {
    for (int i = 0; i < 100 && d->PrFnTx[0]->text() != name; ++i) {
      QApplication::processEvents();
      QThread::msleep(50);
    }
    return d->PrFnTx[0]->text() == name;
  };
  EXPECT_TRUE(shows("qxtest"));
  ASSERT_TRUE(server->addQueue("qxother", PrintServer::Papers::A4A3, true));
  d->cmdOkCancel_Click(0);
  EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
  EXPECT_EQ(d->PrFnTx[0]->text(), "qxother");
  ASSERT_TRUE(server->jobsEnded());
  const QStringList files = server->jobFiles();
  ASSERT_EQ(files.size(), 1);
  QFile args(server->jobsFolder() + '/' + QString(files[0]).replace(".pdf", ".args"));
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n').value(2), "qxother");

  ASSERT_TRUE(server->run("lpadmin", {"-d", "qxtest"}));
  QWidget other;
  for (QWidget* front : {&other, static_cast<QWidget*>(d)}) {
    front->show();
    front->activateWindow();
    for (int i = 0; i < 50 && !front->isActiveWindow(); ++i) {
      QApplication::processEvents();
      QThread::msleep(20);
    }
    ASSERT_TRUE(front->isActiveWindow());
  }
  EXPECT_TRUE(shows("qxtest"));
}
