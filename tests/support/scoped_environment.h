#pragma once
// Changes this test program's environment for one scope (what a child started by the code under
// test inherits) and puts every variable back as it was afterwards.
#include <stdlib.h>

#include <map>
#include <optional>
#include <string>

#include "support/child_process.h"

namespace qvr::test {

class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const ChildEnvironment& changes) {
        for (const auto& [name, value] : changes) {
            const char* old = ::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            apply(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) apply(name, value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static void apply(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

    ChildEnvironment saved_;
};

}  // namespace qvr::test
