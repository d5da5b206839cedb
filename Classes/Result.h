#pragma once
#include <string>

// A small result record: a code whose hundreds say its kind (1xx OK, 5xx warning, 9xx error), a
// message and an untyped parameter the result does not own.
class Result {
public:
    Result() = default;
    virtual ~Result() = default;

    virtual int getCode() const { return code; }
    virtual void setCode(int value) { code = value; }
    virtual std::string getMessage() const { return message; }
    virtual void setMessage(const std::string& value) { message = value; }
    virtual void* getParameter() const { return parameter; }
    virtual void setParameter(void* value) { parameter = value; }

    // The code divided by 100, truncated toward zero (-150 is -1).
    int getType() const;
    bool isOK() const;
    bool isWarn() const;
    bool isError() const;

private:
    int code = 0;
    std::string message;
    void* parameter = nullptr;
};
