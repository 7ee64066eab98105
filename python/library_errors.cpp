/*
 * Sets Python errors from the C++ exceptions of the libraries. The translator sets the error and
 * returns, leaving pybind11 to raise it, while the two raising functions set it and then throw
 * error_already_set, which takes up the error pending at that moment. All of this touches Python
 * objects and so needs the GIL.
 */
#include "library_errors.h"

#include <system_error>

#include <uflgen/formats/instance_reader.h>
#include <uflgen/generation/family_error.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/series/series_error.h>

namespace py = pybind11;

namespace uflgen {

namespace {

// Python spreads a tuple over the constructor's arguments, so (2, text) becomes OSError(2, text),
// while a str is passed as one argument.
void SetError(PyObject* type, const py::object& arguments) {
    PyErr_SetObject(type, arguments.ptr());
}

}  // namespace

py::object MessageText(std::string_view message) {
    auto text = py::reinterpret_steal<py::object>(PyUnicode_DecodeUTF8(
        message.data(), static_cast<Py_ssize_t>(message.size()), "backslashreplace"));
    if (!text) {
        throw py::error_already_set();
    }
    return text;
}

// The package makes the exception; it is looked up when needed, by which time the package has
// been imported.
void RaiseInOutError(const EInOutError& error, const py::object& filename) {
    py::object systemError = py::none();
    if (error.systemError() != 0) {
        systemError = py::int_(error.systemError());
    }
    const py::object exception = py::module_::import("uflgen").attr("_in_out_error")(
        error.errorCode(), error.what(), systemError, filename);
    // The class is read from the exception made, as the package may choose another subclass for
    // each system error.
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
    throw py::error_already_set();
}

void RaiseFileWriteError(const FileWriteError& error, const py::object& filename) {
    SetError(PyExc_OSError, py::make_tuple(error.code().value(), error.reason(), filename));
    throw py::error_already_set();
}

void TranslateLibraryErrors(std::exception_ptr thrown) {
    try {
        // An exception that no clause below matches leaves this function, and pybind11 offers it
        // to the next translator.
        std::rethrow_exception(thrown);
    } catch (const EConvertError& error) {
        SetError(PyExc_ValueError, MessageText(error.what()));
    } catch (const InstanceReadError& error) {
        SetError(PyExc_ValueError, MessageText(error.what()));
    } catch (const SeriesError& error) {
        SetError(PyExc_ValueError, MessageText(error.what()));
    } catch (const EFamilyError& error) {
        SetError(PyExc_ValueError, MessageText(error.what()));
    } catch (const std::system_error& error) {
        // OSError picks the subclass of the number, FileNotFoundError for ENOENT.
        SetError(PyExc_OSError, py::make_tuple(error.code().value(), MessageText(error.what())));
    }
}

}  // namespace uflgen
