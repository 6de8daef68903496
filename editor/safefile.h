// Writing a file so that a failure never leaves it half written: the bytes go
// to a file beside it, which then replaces it.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace mapper {

// Nothing when written; otherwise a French message naming the file and why.
std::optional<QString> writeFileSafely(const QString &path, const QByteArray &bytes);

} // namespace mapper
