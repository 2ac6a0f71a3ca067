#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/Mall/MallRequestFrame.h"
#include "app/Network/MallCompletions.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

namespace vomo {

/// The (records, error, reply) handler of a request whose records are not one per element of an array:
/// a function of the passed reply builds them (one record filled by hand, records given something more
/// than their own dictionary, the reply's own dictionaries, or none at all). The outcomes are the shape's.
class MallBuiltRecords {
  public:
    template <typename Record>
    using Build = std::function<std::vector<Record>(const nlohmann::json& reply)>;

    template <typename Record>
    static MallRequestFrame::Handler recordsErrorReply(const MallRequestRow& row, Build<Record> build,
                                                       MallRecordsErrorReplyCompletion<Record> completion) {
        using Outcome = MallReply::Outcome;
        return [row, build = std::move(build), completion = std::move(completion)](const MallReply& r) {
            MallRecords<Record> list;
            if (r.outcome == Outcome::Passed) {
                list = build(*r.reply);
                logRecords(row, *list);
            } else if (r.outcome == Outcome::Failed || r.outcome == Outcome::Transport) {
                list = std::vector<Record>{};
            }
            if (completion) {
                completion(list, r.error, r.reply ? *r.reply : platform::foundation::absentValue());
            }
        };
    }

    /// The row's records line, when the row writes one: "<label>-><listName> :(<record>, …)".
    template <typename Record>
    static void logRecords(const MallRequestRow& row, const std::vector<Record>& list) {
        if (!row.logs(kMallLogRecords) || !platform::foundation::logWanted()) {
            return;
        }
        std::string line = row.label() + "->" + row.listName + " :(";
        for (std::size_t i = 0; i < list.size(); ++i) {
            line += (i == 0 ? "" : ", ") + describe(list[i]);
        }
        platform::foundation::logLine(line + ")");
    }

  private:
    template <typename Record>
    static std::string describe(const Record& record) {
        if constexpr (std::is_same_v<Record, nlohmann::json>) {
            return platform::foundation::description(record);
        } else if constexpr (requires { record->description(); }) {
            return record->description();
        } else {
            return record.description();
        }
    }
};

}  // namespace vomo
