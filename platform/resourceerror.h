#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Thrown when a resource the program asks for by id (a dialog template, a menu) does not
// exist, as the class library threw when a template could not be loaded.
class ResourceError : public std::runtime_error
{
public:
    ResourceError(const std::string& kind, int id)
        : std::runtime_error(kind + " " + std::to_string(id) + " not found"), kind_(kind), id_(id)
    {}

    const std::string& Kind() const { return kind_; }
    int Id() const { return id_; }

private:
    std::string kind_;
    int id_;
};

} // namespace platform
