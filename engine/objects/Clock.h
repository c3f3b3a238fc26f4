// Where the loop gets real time from: the system's steady clock on the desktop, a
// virtual clock that only moves when told to in headless runs and tests.
#pragma once

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    /// Seconds since an arbitrary fixed origin; never decreases.
    virtual double Now() const = 0;
};

class SystemClock final : public IClock {
public:
    SystemClock();
    double Now() const override;

private:
    double origin_;
};

class VirtualClock final : public IClock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) {
        if (seconds > 0) now_ += seconds;
    }

private:
    double now_ = 0;
};

}  // namespace engine
