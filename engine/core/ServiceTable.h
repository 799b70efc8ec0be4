#pragma once
// ServiceTable: where a component finds a service of its world by the service's type (an agent finds the
// navigation), without the world knowing what services there are. The scene places each one here.
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class ServiceTable {
public:
    template <class T> void provide(T& service) { entries_.push_back({key<T>(), &service}); }

    template <class T> T& get() const {
        for (const Entry& e : entries_)
            if (e.key == key<T>()) return *static_cast<T*>(e.service);
        throw std::logic_error(std::string("no service ") + typeid(T).name() + " in this world");
    }

private:
    // One address per type, the same in every source file.
    template <class T> static const void* key() {
        static const char k = 0;
        return &k;
    }
    struct Entry {
        const void* key;
        void* service;
    };
    std::vector<Entry> entries_;
};

} // namespace engine
