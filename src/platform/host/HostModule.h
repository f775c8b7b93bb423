#pragma once

#include <string>

// A part of the program kept in a shared library of its own, beside the
// executable, and opened the first time it is needed: a run that never needs
// it maps neither it nor the libraries it links (the movie decoder's, the web
// engine's). A module is opened at most once per run and stays open to the
// end; one that cannot be opened is not tried again, and every later `open`
// gives the same reason. Any thread.
class HostModule {
public:
    // The module `name` (the file "<name>.so" in `folder()`), opened now if it
    // is not yet, or null with the reason (a short clause) when it cannot be.
    static HostModule* open(const std::string& name, std::string& reason);
    // Whether the module `name` is open in this run (without opening it).
    static bool isOpen(const std::string& name);
    // Where modules are looked for: the running program's own folder.
    static std::string folder();

    // The module's entry point `symbol`, or null where it has none.
    void* entry(const char* symbol) const;
    template <typename Function>
    Function entryAs(const char* symbol) const
    {
        return reinterpret_cast<Function>(entry(symbol));
    }

private:
    explicit HostModule(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};
