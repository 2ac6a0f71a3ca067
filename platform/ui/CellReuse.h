#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"

namespace platform::ui {

/// The cell a table or collection hands out for `identifier`, shared by both: while `filling` a position,
/// the cell that position showed before (when it has the identifier), else one from the reuse pool, each
/// prepared for reuse; else a new cell from the prototype (awoken as from an interface file) or from the
/// registered class. Null when nothing is registered under the identifier.
template <class Cell, class Factory>
std::shared_ptr<Cell> takeReusableCell(const std::string& identifier, const std::optional<IndexPath>& filling,
                                       std::map<IndexPath, std::shared_ptr<Cell>>& before,
                                       std::map<std::string, std::vector<std::shared_ptr<Cell>>>& pool,
                                       const std::map<std::string, Factory>& prototypes,
                                       const std::map<std::string, Factory>& classes) {
    std::shared_ptr<Cell> cell;
    if (filling) {
        // The position being refilled gets the cell it showed, as the platform's reload hands it back.
        auto it = before.find(*filling);
        if (it != before.end() && it->second->reuseIdentifier() == identifier) {
            cell = it->second;
            before.erase(it);
        }
    }
    if (!cell) {
        auto pooled = pool.find(identifier);
        if (pooled != pool.end() && !pooled->second.empty()) {
            cell = pooled->second.back();
            pooled->second.pop_back();
        }
    }
    if (cell) {
        cell->prepareForReuse();
        return cell;
    }
    if (auto it = prototypes.find(identifier); it != prototypes.end() && it->second) {
        cell = it->second(identifier);
        if (cell) {
            cell->setReuseIdentifier(identifier);
            cell->awakeFromNib();
        }
        return cell;
    }
    if (auto it = classes.find(identifier); it != classes.end() && it->second) {
        cell = it->second(identifier);
        if (cell)
            cell->setReuseIdentifier(identifier);
        return cell;
    }
    return nullptr;
}

}  // namespace platform::ui
