#pragma once

namespace core::client::api {

// Marks the records of the launch channel (the enumerations are not packets).
class Packet
{
public:
    virtual ~Packet() = default;
};

} // namespace core::client::api
