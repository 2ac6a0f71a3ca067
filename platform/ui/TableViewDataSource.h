#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"

namespace platform::ui {

class TableView;
class TableViewCell;

/// Where a table gets its sections, rows and cells. Not owned by the table.
class TableViewDataSource {
  public:
    enum class EditingStyle { None, Delete, Insert };

    virtual ~TableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(TableView&) { return 1; }
    virtual long numberOfRowsInSection(TableView&, long section) = 0;
    /// The cell for a row. A null cell is a fault of the data source: the table logs it and shows an
    /// empty cell in its place.
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) = 0;
    /// No title (nullopt) shows no header unless the delegate gives one.
    virtual std::optional<std::string> titleForHeaderInSection(TableView&, long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForFooterInSection(TableView&, long /*section*/) {
        return std::nullopt;
    }
    virtual bool canEditRowAtIndexPath(TableView&, IndexPath) { return true; }
    virtual void commitEditingStyle(TableView&, EditingStyle, IndexPath) {}
};

}  // namespace platform::ui
