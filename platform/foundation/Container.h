#pragma once

#include <filesystem>

namespace platform::foundation {

/// The app's data folder, laid out like a phone app's container: `Library/Caches`, `Library/Preferences`
/// and `Documents` under one root. The root is `$VOMO_HOME` when set, else `$XDG_DATA_HOME/vomo`, else
/// `~/.local/share/vomo`. It is read again on every call, so a test that points VOMO_HOME at a fresh
/// folder sees only that folder. Nothing here creates folders; writers create what they need.
class Container {
  public:
    static std::filesystem::path home();
    static std::filesystem::path libraryDirectory();
    static std::filesystem::path cachesDirectory();
    static std::filesystem::path preferencesDirectory();
    static std::filesystem::path documentsDirectory();

    /// Makes the data folder and everything in it owner-only (`Files::makeOwnerOnly`), for what an
    /// earlier version left open to every local user; run at start. A folder this user does not own, or
    /// a shared one (sticky, as /tmp), is left alone: it is not the app's own. Logs what it changed.
    static void makePrivate();
    /// Removes what atomic writes cut short by a kill left in the data folder (`Files::
    /// removeStaleTemporaries`); run at start, before anything of ours writes. Logs what it removed.
    static void removeStaleTemporaries();
};

}  // namespace platform::foundation
