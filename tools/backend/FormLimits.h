#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vomo::tools {

/// How much a shopper may write into a form (an after-sales description, a feedback text), and so how
/// large a form the server reads. A longer text is refused by its request with a message that says so; a
/// larger form is refused by the server (413).
struct FormLimits {
    /// Characters as the app counts them (UTF-16 units, `platform::foundation::utf16Length`).
    static constexpr std::size_t kLongestText = 500;

    /// Form bytes the longest text takes at its widest: a character of three UTF-8 bytes that the app
    /// escapes once before the form escapes it again (the mall's description) is 15 bytes.
    static constexpr std::size_t kTextFormBytes = kLongestText * 15;
    /// The refund application sends the order's goods back beside its remark, as the order detail gave
    /// them and pretty-printed: 1.7 KB of form for a goods line of the sample shop. Room for 100 lines
    /// of 2.5 KB.
    static constexpr std::size_t kGoodsFormBytes = 100 * 2560;
    /// The largest form body the server reads.
    static constexpr std::size_t kLargestForm = kTextFormBytes + kGoodsFormBytes + 4096;

    /// The refusal of a `what` ("问题描述", "反馈内容") longer than `kLongestText`; none when it fits.
    static std::optional<std::string> tooLong(const std::string& text, const std::string& what);
};

}  // namespace vomo::tools
