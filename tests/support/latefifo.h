#pragma once

#include <QProcess>
#include <QString>

namespace testsupport {

// Makes `path` a FIFO whose writer comes only every `seconds`: a program that opens it waits that long at each
// open, one that refuses it unopened does not wait at all. The writer goes with the object.
class LateFifo
{
public:
    explicit LateFifo(const QString &path, int seconds = 2);
    ~LateFifo();
    LateFifo(const LateFifo &) = delete;
    LateFifo &operator=(const LateFifo &) = delete;

    bool isValid() const { return m_valid; }
    // Whether the path is still the FIFO, untouched by what was tried on it.
    bool isFifo() const;

private:
    QString m_path;
    QProcess m_writer;
    bool m_valid = false;
};

} // namespace testsupport
