#!/usr/bin/env python3
"""Lists the functions in C++ sources longer than a number of lines (default 120).

Usage: tools/long-functions.py [--max N] [PATH...]   (default: src/); exits 1 when it lists any.
A function's length is counted from the line of its opening brace to the line of its closing
brace. Functions inside classes and namespaces count; lambdas count toward their function.
"""
import os
import re
import sys

SCOPE = re.compile(r'\b(namespace|class|struct|union|enum)\b[^;{}()]*$|extern\s*"C"\s*$')
FUNC_TAIL = re.compile(
    r'\)\s*(const|override|final|noexcept(\([^()]*\))?|mutable|&|&&|->\s*[\w:<>,\s*&]+|\s)*$')
CONTROL = re.compile(r'\b(if|for|while|switch|catch|return|do|else)\b\s*\(?[^;{}]*$')


def strip(text):
    """Blanks comments, strings and character literals, keeping newlines."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(''.join(ch if ch == '\n' else ' ' for ch in text[i:j]))
            i = j
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(')' + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(''.join(ch if ch == '\n' else ' ' for ch in text[i:j]))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(c + ' ' * (j - i - 1) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def functions(path):
    text = strip(open(path, encoding='utf-8', errors='replace').read())
    text = re.sub(r'^\s*#.*$', '', text, flags=re.M)  # preprocessor lines
    stack = []  # entries: ('scope'|'func'|'block', start_line, name)
    last = 0  # start of the text since the last ; { or }
    line = 1
    for i, c in enumerate(text):
        if c == '\n':
            line += 1
        elif c in ';':
            last = i + 1
        elif c == '{':
            head = text[last:i].strip()
            inside_func = any(k == 'func' for k, _, _ in stack)
            if inside_func:
                stack.append(('block', line, ''))
            elif SCOPE.search(head) or not head or head.endswith('=') or head.endswith(','):
                stack.append(('scope', line, ''))
            elif FUNC_TAIL.search(head) and not CONTROL.match(head.split('\n')[-1].strip()):
                name = re.search(r'([~\w:]+(operator\s*\S+)?)\s*\([^{}]*$', head, re.S)
                stack.append(('func', line, name.group(1) if name else '?'))
            else:
                stack.append(('scope', line, ''))
            last = i + 1
        elif c == '}':
            if stack:
                kind, start, name = stack.pop()
                if kind == 'func':
                    yield name, start, line
            last = i + 1


def main(argv):
    limit = 120
    paths = []
    it = iter(argv)
    for a in it:
        if a == '--max':
            limit = int(next(it))
        else:
            paths.append(a)
    paths = paths or ['src']
    found = []
    for root in paths:
        files = [root] if os.path.isfile(root) else [
            os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs
            if f.endswith(('.cpp', '.h'))]
        for path in sorted(files):
            for name, start, end in functions(path):
                length = end - start + 1
                if length > limit:
                    found.append((length, f'{path}:{start}', name))
    for length, where, name in sorted(found, reverse=True):
        print(f'{length:5d}  {where}  {name}')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
