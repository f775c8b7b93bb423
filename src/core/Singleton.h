#pragma once

#include <memory>

// A process-wide object of class T made on first use. `instance` creates it,
// `peek` answers null before that, `destroy` deletes it (at the program's end
// and between tests); the next `instance` makes a new one. Main thread only.
template <typename T>
class Singleton {
public:
    static T& instance()
    {
        std::unique_ptr<T>& held = holder();
        if (!held)
            held.reset(new T());
        return *held;
    }
    static T* peek() { return holder().get(); }
    static void destroy() { holder().reset(); }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static std::unique_ptr<T>& holder()
    {
        static std::unique_ptr<T> held;
        return held;
    }
};
