#pragma once
// The eight most recent projects: slot 0 is the most recent, an empty path an empty slot.
// Kept in the per-user store, section "RecentFiles", keys "0" to "7".

#include <QString>
#include <array>

struct RecentFileList {
    static constexpr int kSlots = 8;
    std::array<QString, kSlots> paths;

    // Puts the path at the top (remove false) or takes it out (remove true); letter case is
    // ignored when the path is looked for. An empty path changes nothing.
    void Update(const QString& path, bool remove);
    // The menu caption of slot i: its number, a space and the path, a path longer than 80
    // characters cut to its first 10, "..." and its last 67.
    static QString Caption(int i, const QString& path);

    void Load();
    void Save() const;
};
