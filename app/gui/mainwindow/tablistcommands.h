#pragma once

// The Edit menu's commands on the list of a tab; each tab with a list
// provides them, and the menu acts on the active tab's list.
class TabListCommands
{
public:
    virtual ~TabListCommands() = default;
    virtual void SelectAll() = 0;
    virtual void InvertSelection() = 0;
    virtual void Check() = 0;
    virtual void Uncheck() = 0;
    virtual void DeleteSelected() = 0;
};
