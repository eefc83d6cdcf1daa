#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quillmere::test {

// Makes a self-signed certificate for 127.0.0.1 and its key, NAME.pem and NAME.key in `directory`, with the
// openssl command: each test run has certificates of its own, none is kept in the repository.
inline bool makeTestCertificate(const QTemporaryDir& directory, const QString& name) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                   "-keyout", directory.filePath(name + ".key"), "-out", directory.filePath(name + ".pem")});
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

} // namespace quillmere::test
