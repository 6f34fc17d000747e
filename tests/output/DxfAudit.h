#pragma once
// DXF files read back by a real DXF reader (ezdxf, through tests/output/dxf_audit.py): one
// report per file with its audit errors and fixes, entities and texts. A machine without
// python3 or ezdxf gives the reason instead, for the test to skip.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <vector>

struct DxfAuditResult {
  QString skip;                     // why the reader could not run
  QString failure;                  // what went wrong while it ran
  std::vector<QByteArray> raw;      // one line of JSON per file
  std::vector<QJsonObject> reports; // the same, parsed
};

inline DxfAuditResult DxfAudit(const QStringList& files) {
  DxfAuditResult r;
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               QStringList{QStringLiteral(QXMOK_SOURCE_DIR "/tests/output/dxf_audit.py")} + files);
  if (!python.waitForStarted()) {
    r.skip = QStringLiteral("/usr/bin/python3 is not available");
    return r;
  }
  if (!python.waitForFinished(120000)) {
    r.failure = QStringLiteral("dxf_audit.py did not finish");
    return r;
  }
  if (python.exitCode() == 2) {
    r.skip = QStringLiteral("/usr/bin/python3 cannot import ezdxf");
    return r;
  }
  const QByteArray out = python.readAllStandardOutput();
  if (python.exitCode() != 0) {
    r.failure = QString::fromUtf8(out + python.readAllStandardError());
    return r;
  }
  for (const QByteArray& line : out.trimmed().split('\n')) {
    r.raw.push_back(line);
    r.reports.push_back(QJsonDocument::fromJson(line).object());
  }
  return r;
}
