#pragma once

#include <memory>

// The liveness token of an object that others link to without owning it:
// widgets and everything reached through a delegate interface. The token is a
// small shared flag made with the object; it reads false once the object has
// begun its destruction, so a WeakRef taken earlier answers null from then on.
//
// Inherit it virtually, so that an object that is both a widget and a delegate
// carries one token. Main thread only: the flag is a plain bool.
class Trackable {
public:
    Trackable() : token_(std::make_shared<bool>(true)) {}
    // A copy is another object with a token of its own.
    Trackable(const Trackable&) : token_(std::make_shared<bool>(true)) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() { *token_ = false; }

    std::shared_ptr<const bool> livenessToken() const { return token_; }
    bool isAlive() const { return *token_; }

protected:
    // Clears the token. Classes whose destructor does real work call this as
    // its first statement, so that nothing reaches the object while it is torn
    // down; the base destructor clears it again for the others.
    void endLiveness() { *token_ = false; }

private:
    std::shared_ptr<bool> token_;
};
