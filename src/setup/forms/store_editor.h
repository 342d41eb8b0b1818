// The dialogues that add, change and delete the records of an indexed database.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "setup/data/record_store.h"

namespace vlm {

namespace ui {
class Application;
}

class StoreEditor {
public:
    StoreEditor(ui::Application& app, Board& board, StoreId id);

    StoreId id() const { return id_; }
    const RecordStore& store() const { return *store_; }

    // These two give the record as the sysop left it, if it was stored.
    std::optional<std::string> Add() const;
    std::optional<std::string> Edit(const std::string& record) const;
    void Delete(const std::string& record) const;

    // For areas, users and systems: they ask for the name.
    void EditByName() const;
    void DeleteByName() const;

    // A new record from the template that the sysop picks, and the form, which accepts only a record that can be
    // stored.
    [[nodiscard]] std::optional<std::string> PickTemplate() const;
    [[nodiscard]] bool RunForm(const std::string& title, RecordEdit& edit) const;

private:
    ui::Application& app_;
    Board& board_;
    StoreId id_;
    std::unique_ptr<RecordStore> store_;
};

// Makes a user the sysop of a new net system.
void Store_SystemFromUser(ui::Application& app, Board& board);

}  // namespace vlm
