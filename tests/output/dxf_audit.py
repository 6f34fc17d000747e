"""Reads DXF files with ezdxf and audits them.

Prints one JSON line per file: the audit's error and fix counts, the entity types in order and the
texts with their insertion points. Exits 2 when ezdxf cannot be imported, 1 when a file
cannot be read.
"""
import json
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(2)

for path in sys.argv[1:]:
    try:
        doc = ezdxf.readfile(path)
    except Exception as exc:  # a file ezdxf cannot read fails the test
        print(json.dumps({"file": path, "error": str(exc)}))
        sys.exit(1)
    auditor = doc.audit()
    msp = doc.modelspace()
    texts = [
        {"text": e.dxf.text, "x": e.dxf.insert[0], "y": e.dxf.insert[1],
         "height": e.dxf.height, "rotation": e.dxf.rotation}
        for e in msp if e.dxftype() == "TEXT"
    ]
    print(json.dumps({
        "file": path,
        "version": doc.dxfversion,
        "errors": len(auditor.errors),
        "fixes": len(auditor.fixes),
        "messages": [str(m.message) for m in auditor.errors + auditor.fixes],
        "entities": [e.dxftype() for e in msp],
        "texts": texts,
        "linetypes": sorted(lt.dxf.name for lt in doc.linetypes),
    }, ensure_ascii=False))
