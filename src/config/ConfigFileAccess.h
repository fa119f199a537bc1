#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

// The files of a terminal's configuration directory are written by root and read by the
// terminal's user through their group: readable by owner and group only.
namespace ConfigFileAccess {

inline constexpr mode_t kGroupReadable = 0640;
inline constexpr mode_t kOwnerOnly = 0600;

// The id of a group name; nullopt with "There is no group NAME." when there is none.
std::optional<gid_t> groupId(const QString& name, QString* error);
// The group of an existing file or directory, nullopt when it cannot be read.
std::optional<gid_t> groupOf(const QString& path);

// Writes path in one step: the old file stays until the new one is complete, and the new one has
// its group (gid, or the writer's for nullopt) and mode (nullopt: an existing file's, else owner
// only) before it takes the old one's place.
bool write(const QString& path, const QByteArray& content, std::optional<gid_t> gid,
           std::optional<mode_t> mode, QString* error);

} // namespace ConfigFileAccess
