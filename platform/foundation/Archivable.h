#pragma once

#include <string>

namespace platform::foundation {

class KeyedArchiver;
class KeyedUnarchiver;

/// A record that can be written to a keyed archive and read back. The class name is stored with the
/// entries, so that reading it back as another class gives nil. Decoding starts from a default-made
/// instance: `initWithCoder` fills what the archive holds and leaves the rest as it is.
class Archivable {
  public:
    virtual ~Archivable() = default;
    virtual std::string archiveClassName() const = 0;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
    virtual void initWithCoder(const KeyedUnarchiver& coder) = 0;
};

}  // namespace platform::foundation
