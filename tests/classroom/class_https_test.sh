#!/usr/bin/env bash
# HTTPS with a certificate the teacher gives: the page and an answer come
# over TLS, and plain HTTP to the same port gets nothing.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/class_support.sh"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" \
    -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
start_class tls --certificate "$work/cert.pem" --key "$work/key.pem" --out "$work/class.txt"
[[ $student == https://127.0.0.1:* ]]
curl -sf --cacert "$work/cert.pem" "$student" | grep -q student.js
token=$(curl -sf --cacert "$work/cert.pem" -X POST -H 'Content-Type: application/json' -d '{}' "${student}join" | sed 's/.*"token":"\([0-9a-f]*\)".*/\1/')
curl -sf --cacert "$work/cert.pem" -X POST -H 'Content-Type: application/json' -d "{\"token\":\"$token\",\"entry\":25}" "${student}answer" | grep -q saved
! curl -sf --max-time 5 "http${student#https}" >/dev/null
# A key that is not the certificate's: refused before the class begins.
openssl genrsa -out "$work/other.pem" 2048 2>/dev/null
! "$cli" class --address 127.0.0.1 --certificate "$work/cert.pem" --key "$work/other.pem" --out "$work/b.txt" 2>"$work/b.err"
grep -qi "key" "$work/b.err"
[[ ! -e $work/b.txt && ! -e $work/b.journal ]] || { echo "a refused class left files"; exit 1; }
# Each file's problem said in words, and a key under a passphrase refused
# without asking for it on the terminal (a terminal stands in as stdin).
openssl pkey -in "$work/key.pem" -aes256 -passout pass:secret -out "$work/locked.pem" 2>/dev/null
refusal() {  # EXPECTED ARGUMENTS…
    local expected=$1; shift
    ! timeout 10 script -qec "$(printf '%q ' "$cli" class --address 127.0.0.1 --out "$work/c.txt" "$@")" /dev/null >"$work/c.out" 2>&1
    grep -q -- "$expected" "$work/c.out" || { echo "https: '$*' says: $(cat "$work/c.out")"; exit 1; }
    ! grep -qi "pass phrase\|asio.ssl" "$work/c.out" || { echo "https: '$*' asked or spoke OpenSSL's words: $(cat "$work/c.out")"; exit 1; }
}
refusal "the certificate $work/missing.pem does not exist" --certificate "$work/missing.pem" --key "$work/key.pem"
refusal "is locked with a passphrase" --certificate "$work/cert.pem" --key "$work/locked.pem"
refusal "is no PEM certificate chain" --certificate "$work/key.pem" --key "$work/key.pem"
stop_class
[[ $(cat "$work/class.txt") == "25 999 25 999" ]]
