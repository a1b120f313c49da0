#pragma once

#include <map>
#include <string>

namespace tessaloom {

// One analytics back-end. The application sends its analytics events nowhere, so nothing calls
// these yet; they are the operations a real back-end would need.
class Analyst {
public:
    virtual ~Analyst() = default;

    virtual void logEvent(const std::string& name, const std::map<std::string, std::string>& parameters) const = 0;
    virtual void logScreen(const std::string& name) const = 0;
    virtual void setUserId(const std::string& userId) const = 0;
    virtual void setUserProperty(const std::string& name, const std::string& value) const = 0;
    virtual void reset() const = 0;
};

// The crash reporter's analytics facade: does nothing.
class AnalyticsCrashReporter final : public Analyst {
public:
    void logEvent(const std::string&, const std::map<std::string, std::string>&) const override {}
    void logScreen(const std::string&) const override {}
    void setUserId(const std::string&) const override {}
    void setUserProperty(const std::string&, const std::string&) const override {}
    void reset() const override {}
};

// The analytics client's facade: does nothing.
class AnalyticsEventClient final : public Analyst {
public:
    void logEvent(const std::string&, const std::map<std::string, std::string>&) const override {}
    void logScreen(const std::string&) const override {}
    void setUserId(const std::string&) const override {}
    void setUserProperty(const std::string&, const std::string&) const override {}
    void reset() const override {}
};

}  // namespace tessaloom
