#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// The bookkeeping of shown and reusable cells that tables and collections share (`Cell` is
/// `TableViewCell` or `CollectionViewCell`); owned by the list, which keeps what only it knows (layout,
/// selection, its delegate's calls).
///
/// Each position shows at most one cell and a cell is shown at one position at most. A reload or update
/// fills positions between `beginFill` and `endFill`: while the data source is asked for the cell of a
/// position (`ask`), `cellAt` still answers the cell that position showed before, and `dequeue` hands that
/// same cell back when its identifier matches. The cells shown before and not shown again come back from
/// `endFill`; the list retires them into the pool, where they wait per identifier.
template <class Cell>
class CellReuse {
  public:
    using Factory = std::function<std::shared_ptr<Cell>(const std::string& reuseIdentifier)>;
    using CellMap = std::map<IndexPath, std::shared_ptr<Cell>>;

    void registerClass(const std::string& identifier, Factory factory) {
        classes_[identifier] = std::move(factory);
    }
    /// A prototype of an interface file: made by `factory`, then told `awakeFromNib`.
    void registerPrototype(const std::string& identifier, Factory factory) {
        prototypes_[identifier] = std::move(factory);
    }

    /// The cell for `identifier`: while a position is filled, the cell it showed before (when it has the
    /// identifier), else one from the pool, each prepared for reuse; else a new cell from the prototype or
    /// the registered class. Null when nothing is registered under the identifier.
    std::shared_ptr<Cell> dequeue(const std::string& identifier) {
        std::shared_ptr<Cell> cell;
        if (filling_) {
            // The position being refilled gets the cell it showed, as the platform's reload hands it back.
            auto it = before_.find(*filling_);
            if (it != before_.end() && it->second->reuseIdentifier() == identifier) {
                cell = it->second;
                before_.erase(it);
            }
        }
        if (!cell) {
            auto pooled = pool_.find(identifier);
            if (pooled != pool_.end() && !pooled->second.empty()) {
                cell = pooled->second.back();
                pooled->second.pop_back();
            }
        }
        if (cell) {
            cell->prepareForReuse();
            return cell;
        }
        if (auto it = prototypes_.find(identifier); it != prototypes_.end() && it->second) {
            cell = it->second(identifier);
            if (cell) {
                cell->setReuseIdentifier(identifier);
                cell->awakeFromNib();
            }
            return cell;
        }
        if (auto it = classes_.find(identifier); it != classes_.end() && it->second) {
            cell = it->second(identifier);
            if (cell)
                cell->setReuseIdentifier(identifier);
            return cell;
        }
        return nullptr;
    }

    /// The cells shown, by position (the list moves them when its positions change).
    CellMap& shown() { return shown_; }
    const CellMap& shown() const { return shown_; }
    /// The cell shown at `indexPath`; while a position is filled, also a cell shown there before.
    std::shared_ptr<Cell> cellAt(IndexPath indexPath) const {
        if (auto it = shown_.find(indexPath); it != shown_.end())
            return it->second;
        if (filling_) {
            if (auto it = before_.find(indexPath); it != before_.end())
                return it->second;
        }
        return nullptr;
    }
    std::optional<IndexPath> indexPathOf(const Cell* cell) const {
        for (const auto& [p, c] : shown_) {
            if (c.get() == cell)
                return p;
        }
        return std::nullopt;
    }
    bool isShown(const std::shared_ptr<Cell>& cell) const {
        return std::any_of(shown_.begin(), shown_.end(),
                           [&](const auto& entry) { return entry.second == cell; });
    }
    std::vector<std::shared_ptr<Cell>> visibleCells() const {
        std::vector<std::shared_ptr<Cell>> cells;
        for (const auto& [p, c] : shown_)
            cells.push_back(c);
        return cells;
    }
    std::vector<IndexPath> visibleIndexPaths() const {
        std::vector<IndexPath> paths;
        for (const auto& [p, c] : shown_)
            paths.push_back(p);
        return paths;
    }

    /// Starts filling positions; `before` holds the cells shown at them until now.
    void beginFill(CellMap before) { before_ = std::move(before); }
    /// The cell `make` gives for `indexPath`, asked while that position counts as being filled.
    template <class Make>
    std::shared_ptr<Cell> ask(IndexPath indexPath, Make&& make) {
        filling_ = indexPath;
        std::shared_ptr<Cell> cell = std::forward<Make>(make)();
        filling_.reset();
        return cell;
    }
    /// Shows `cell` at `indexPath` now, whichever position showed it before.
    void show(IndexPath indexPath, const std::shared_ptr<Cell>& cell) {
        // A cell on no list (a new one, or one from the pool) is shown nowhere and was shown nowhere
        // before: only a cell on the list is looked for, so filling a row does not cost the rows shown.
        if (cell->superview() != nullptr) {
            std::erase_if(before_, [&](const auto& entry) { return entry.second == cell; });
            std::erase_if(
                shown_, [&](const auto& entry) { return entry.second == cell && entry.first != indexPath; });
        }
        shown_[indexPath] = cell;
    }
    /// Ends the fill: the cells shown before and not shown again.
    CellMap endFill() { return std::exchange(before_, {}); }

    /// Takes `cell`, shown nowhere any more, off `list` and into the pool (a cell without an identifier
    /// is let go).
    void retire(const std::shared_ptr<Cell>& cell, View& list) {
        if (cell->superview() == &list)
            cell->removeFromSuperview();
        if (!cell->reuseIdentifier().empty())
            pool_[cell->reuseIdentifier()].push_back(cell);
    }

    /// Puts `wanted` (background, section views, cells) at the bottom of `list` in this order. Views placed
    /// before and no longer wanted leave; views others added stay on top.
    void place(View& list, std::vector<std::shared_ptr<View>> wanted) {
        const std::unordered_set<const View*> kept = [&wanted] {
            std::unordered_set<const View*> views;
            for (const auto& view : wanted)
                views.insert(view.get());
            return views;
        }();
        for (auto& old : placed_) {
            if (old->superview() == &list && kept.count(old.get()) == 0)
                old->removeFromSuperview();
        }
        list.placeSubviewsAtBottom(wanted);
        placed_ = std::move(wanted);
    }

    /// Puts `views` (rows of a section added below the others) among the views placed last, below
    /// `above` (the list's own footer, or null for on top of them all), when the list's subviews still
    /// begin with the views placed, in their order: the cost is that of the views added. False, changing
    /// nothing, when the list was rearranged since or `above` is not placed; the caller places everything.
    bool insertPlaced(View& list, const View* above, const std::vector<std::shared_ptr<View>>& views) {
        const auto& subviews = list.subviews();
        if (subviews.size() < placed_.size() || !std::equal(placed_.begin(), placed_.end(), subviews.begin()))
            return false;
        std::size_t at = placed_.size();
        if (above != nullptr) {
            if (placed_.empty() || placed_.back().get() != above)
                return false;
            at = placed_.size() - 1;
        }
        for (std::size_t i = 0; i < views.size(); ++i)
            list.insertSubview(views[i], at + i);
        placed_.insert(placed_.begin() + static_cast<std::ptrdiff_t>(at), views.begin(), views.end());
        return true;
    }

  private:
    CellMap shown_;
    std::map<std::string, std::vector<std::shared_ptr<Cell>>> pool_;
    std::map<std::string, Factory> classes_;
    std::map<std::string, Factory> prototypes_;
    std::vector<std::shared_ptr<View>> placed_;
    // While a position is filled: the position, and the cells shown before the fill.
    std::optional<IndexPath> filling_;
    CellMap before_;
};

}  // namespace platform::ui
