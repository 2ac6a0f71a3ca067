#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/Mall/MallRequestFrame.h"
#include "app/Network/MallCompletions.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

namespace vomo {

/// How a record of a list is made and described: a value record by its own class, a shared record
/// (`std::shared_ptr<T>`) by T.
template <typename Record>
struct MallRecordMaker {
    static Record make(const nlohmann::json& attributes) { return Record::initWithAttributes(attributes); }
    static std::string describe(const Record& record) { return record.description(); }
};

template <typename T>
struct MallRecordMaker<std::shared_ptr<T>> {
    static std::shared_ptr<T> make(const nlohmann::json& attributes) {
        return T::initWithAttributes(attributes);
    }
    static std::string describe(const std::shared_ptr<T>& record) { return record->description(); }
};

/// A mall record: built from one reply dictionary, described on one line for the log.
template <typename Record>
concept MallRecord = requires(const nlohmann::json& attributes, const Record& record) {
    { MallRecordMaker<Record>::make(attributes) } -> std::convertible_to<Record>;
    { MallRecordMaker<Record>::describe(record) } -> std::convertible_to<std::string>;
};

/// Turns a mall request's outcome into the arguments of its completion shape, building the row's records
/// on a passed test. Every handler made here calls its completion at most once and does nothing more when
/// it was given none.
class MallShapes {
  public:
    using Outcome = MallReply::Outcome;

    /// The records of a passed `reply` as the row names them, logged with the row's list name.
    template <MallRecord Record>
    static std::vector<Record> records(const MallRequestRow& row, const nlohmann::json& reply) {
        std::vector<Record> list;
        const nlohmann::json& payload = MallRequestFrame::valueAtPath(reply, row.recordsPath);
        if (row.recordsFrom == MallRecordsFrom::Dictionary) {
            list.push_back(MallRecordMaker<Record>::make(payload));
        } else if (row.recordsFrom == MallRecordsFrom::Array && payload.is_array()) {
            list.reserve(payload.size());
            for (const nlohmann::json& element : payload) {
                list.push_back(MallRecordMaker<Record>::make(element));
            }
        }
        if (row.logs(kMallLogRecords) && platform::foundation::logWanted()) {
            std::string line = row.label() + "->" + row.listName + " :(";
            for (std::size_t i = 0; i < list.size(); ++i) {
                line += (i == 0 ? "" : ", ") + MallRecordMaker<Record>::describe(list[i]);
            }
            platform::foundation::logLine(line + ")");
        }
        return list;
    }

    static MallRequestFrame::Handler replyError(MallReplyErrorCompletion completion) {
        return [completion = std::move(completion)](const MallReply& r) {
            if (!completion) {
                return;
            }
            const bool passed = r.outcome == Outcome::Passed;
            completion(passed ? *r.reply : nil(), passed ? MallError{} : r.error);
        };
    }

    static MallRequestFrame::Handler errorReply(MallErrorReplyCompletion completion) {
        return [completion = std::move(completion)](const MallReply& r) {
            if (!completion) {
                return;
            }
            const bool tested = r.outcome == Outcome::Passed || r.outcome == Outcome::Failed;
            completion(r.error, tested ? *r.reply : nil());
        };
    }

    template <MallRecord Record>
    static MallRequestFrame::Handler recordsError(MallRequestRow row,
                                                  MallRecordsErrorCompletion<Record> completion) {
        return [row = std::move(row), completion = std::move(completion)](const MallReply& r) {
            MallRecords<Record> list = listFor<Record>(row, r, r.outcome == Outcome::Transport);
            if (completion) {
                completion(list, r.error);
            }
        };
    }

    template <MallRecord Record>
    static MallRequestFrame::Handler recordsErrorReply(MallRequestRow row,
                                                       MallRecordsErrorReplyCompletion<Record> completion) {
        return [row = std::move(row), completion = std::move(completion)](const MallReply& r) {
            MallRecords<Record> list = listFor<Record>(row, r, r.outcome == Outcome::Transport);
            if (completion) {
                completion(list, r.error, r.reply ? *r.reply : nil());
            }
        };
    }

    template <MallRecord Record>
    static MallRequestFrame::Handler replyRecordsError(MallRequestRow row,
                                                       MallReplyRecordsErrorCompletion<Record> completion) {
        return [row = std::move(row), completion = std::move(completion)](const MallReply& r) {
            MallRecords<Record> list = listFor<Record>(row, r, r.outcome == Outcome::Transport);
            if (completion) {
                completion(r.reply ? *r.reply : nil(), list, r.error);
            }
        };
    }

    template <MallRecord Record>
    static MallRequestFrame::Handler recordsPartError(MallRequestRow row,
                                                      MallRecordsPartErrorCompletion<Record> completion) {
        return [row = std::move(row), completion = std::move(completion)](const MallReply& r) {
            MallRecords<Record> list = listFor<Record>(row, r, false);
            if (!completion) {
                return;
            }
            if (r.outcome == Outcome::Passed) {
                // A row without a part key passes the whole reply.
                completion(
                    list,
                    row.partKey.empty() ? *r.reply : platform::foundation::valueForKey(*r.reply, row.partKey),
                    r.error);
            } else {
                completion(list, r.outcome == Outcome::Failed ? *r.reply : nil(), r.error);
            }
        };
    }

    /// `split` takes the passed reply and gives the three lists and the cart dictionary, in that order.
    template <MallRecord Record, typename Split>
    static MallRequestFrame::Handler cart(MallCartCompletion<Record> completion, Split split) {
        return [completion = std::move(completion), split = std::move(split)](const MallReply& r) {
            if (!completion) {
                return;
            }
            if (r.outcome == Outcome::Passed) {
                auto [all, nonSeafood, seafood, cartDictionary] = split(*r.reply);
                completion(all, nonSeafood, seafood, MallError{}, cartDictionary);
                return;
            }
            if (r.outcome == Outcome::Failed || r.outcome == Outcome::Transport) {
                const MallRecords<Record> empty = std::vector<Record>{};
                completion(empty, empty, empty, r.error, r.outcome == Outcome::Failed ? *r.reply : nil());
                return;
            }
            completion(std::nullopt, std::nullopt, std::nullopt, r.error, nil());
        };
    }

  private:
    static const nlohmann::json& nil() { return platform::foundation::absentValue(); }

    /// The records of a passed reply, an empty list on a failed test (and on a transport failure when
    /// `emptyOnTransport`), nil otherwise.
    template <MallRecord Record>
    static MallRecords<Record> listFor(const MallRequestRow& row, const MallReply& r, bool emptyOnTransport) {
        if (r.outcome == Outcome::Passed) {
            return records<Record>(row, *r.reply);
        }
        if (r.outcome == Outcome::Failed || emptyOnTransport) {
            return std::vector<Record>{};
        }
        return std::nullopt;
    }
};

}  // namespace vomo
