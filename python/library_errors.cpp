#include "library_errors.h"

#include <system_error>

#include <uflgen/formats/instance_reader.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/series/series_error.h>
#include <uflgen/series/whole_file.h>

namespace py = pybind11;

namespace uflgen {

// The package makes the exception; it is looked up when needed, by which time the package has
// been imported.
void RaiseInOutError(const EInOutError& error, const py::object& filename) {
    py::object systemError = py::none();
    if (error.systemError() != 0) {
        systemError = py::int_(error.systemError());
    }
    const py::object exception = py::module_::import("uflgen").attr("_in_out_error")(
        error.errorCode(), error.what(), systemError, filename);
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
    throw py::error_already_set();
}

// A failed write of an instance file is raised by write_instance, which knows the file as
// Python named it.
void TranslateLibraryErrors(std::exception_ptr thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const EConvertError& error) {
        PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const InstanceReadError& error) {
        PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const SeriesError& error) {
        PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const FileWriteError& error) {
        // As Python's own file functions raise it, with the file as filename.
        PyErr_SetObject(
            PyExc_OSError,
            py::make_tuple(error.code().value(), error.reason(), error.path().string()).ptr());
    } catch (const std::system_error& error) {
        // OSError picks the subclass of the number, FileNotFoundError for ENOENT.
        PyErr_SetObject(PyExc_OSError, py::make_tuple(error.code().value(), error.what()).ptr());
    }
}

}  // namespace uflgen
